// A loop that starts as if it had been playing all along. A crowd makes many such systems alike, as the clouds of
// its shots: each would step through the same second or so of particles from its own numbers. A few warm-ups of each
// kind are worked out and kept, and later systems of that kind take one of them, moved to where they stand, and go on
// from their own numbers, as their own warm-up would have left them: what they give birth to from then on is what they
// would have given birth to, and what they start with a look like any other that they might have drawn.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/flip_book.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

namespace {

// What a warm-up reads of its system's settings: what births and steps read, and so what the particles' values come
// from. What only placing and drawing read is the system's own whichever warm-up it takes.
auto WarmUpSettings(const ParticleSystem& s) {
    const EmitterShape& shape = s.shape;
    return std::tie(s.rate, s.ratePerUnit, s.duration, s.loop, s.emission, s.maxParticles, s.lifetime, s.speed, s.size,
                    s.rotation, s.spin, s.hop, s.color, s.row, s.randomFlip, s.turnWithEmitter, s.rowBySize,
                    s.sprite.rows, s.space, s.drag, s.gravity, s.orbit, s.wander, s.velocityX, s.velocityY, s.align,
                    s.stretch, shape.kind, shape.radius, shape.thickness, shape.angle, shape.arc, shape.arcMode,
                    shape.arcSpeed, shape.scale, shape.offset, shape.aim);
}

template <class... T>
std::tuple<std::decay_t<T>...> Kept(const std::tuple<T...>& values) {
    return values;
}

// A kind of warm-up: the settings and the pose, but for where the emitter stood, and the warm-ups made of it.
struct WarmUpKind {
    decltype(Kept(WarmUpSettings(std::declval<const ParticleSystem&>()))) settings;
    Vec3 xAxis, yAxis, zAxis;
    float scale = 1.0f, angle = 0.0f;
    bool mirrored = false;
    // Where each stood in the world as it warmed up, its particles, and where its time and rates had come to.
    struct Made {
        Vec3 origin;
        ParticleList particles;
    };
    std::vector<std::unique_ptr<Made>> made;
    float time = 0.0f, owed = 0.0f;
    size_t draws = 0;
    // Once all of its warm-ups are made, those taken by the systems of a pool play as one particle of frames drawn
    // ahead from them, of a system that shows them as the pool does: a crowd's clouds each start with a dozen or so.
    struct Drawn {
        Ref<ParticleSystem> pool;
        std::unique_ptr<FlipBook> book;  // None where they cannot be drawn ahead.
        Ref<ParticleSystem> player;
        ~Drawn() {
            // Its particles show the book's frames, which go with it.
            if (!player) return;
            player->Clear(ParticleSystem::Children::Skip);
            player->DestroyObject();
        }
    };
    std::vector<std::unique_ptr<Drawn>> drawn;
};

// Of each kind, so many warm-ups: a crowd's systems side by side look apart.
constexpr size_t warmUpsOfAKind = 8;
// Kinds kept, the oldest let go first.
constexpr size_t kindsKept = 32;
// A warm-up that draws more numbers than this is not kept: taking one would cost about what stepping does.
constexpr size_t mostDraws = 1 << 16;

std::vector<std::unique_ptr<WarmUpKind>>& Kinds() {
    static std::vector<std::unique_ptr<WarmUpKind>> kinds;
    return kinds;
}

// Kept for as long as the game runs, and forgotten when the engine starts again: a game after another in the process
// makes its own warm-ups from its own first loops, and so starts each of them as the first game of a process would.
void ForgetWarmUps() { Kinds().clear(); }
ENGINE_HOOK(Phase::Reset, 0, ForgetWarmUps);

}  // namespace

void ParticleSystem::Prewarm() {
    constexpr float stride = 0.05f, longest = 10.0f;
    const auto stepThrough = [&] {
        for (float passed = 0.0f; passed < std::min(lifetime.max, longest); passed += stride) Simulate(stride);
    };
    // Only a fresh start with no particle of its own whose births reach nothing beyond its own list is of a kind: a
    // system with followers or heirs, or bursts, warms up by its own steps.
    bool followed = false;
    for (const SceneObject* child : Object().ChildList()) {
        if (const ParticleSystem* follower = child->Get<ParticleSystem>(); follower && follower->share > 0.0f)
            followed = true;
    }
    if (followed || onDeath || !bursts.empty() || !running || !particles.Empty() || pooledCount > 0 || time != 0.0f ||
        owed != 0.0f) {
        stepThrough();
        return;
    }
    const BirthPose pose = PoseForBirths();
    const bool inWorld = space != SimulationSpace::Local;
    std::vector<std::unique_ptr<WarmUpKind>>& kinds = Kinds();
    const auto settings = WarmUpSettings(*this);
    const auto found = std::ranges::find_if(kinds, [&](const std::unique_ptr<WarmUpKind>& kind) {
        return kind->settings == settings && kind->xAxis == pose.matrix.xAxis && kind->yAxis == pose.matrix.yAxis &&
               kind->zAxis == pose.matrix.zAxis && kind->scale == pose.scale && kind->angle == pose.angle &&
               kind->mirrored == pose.mirrored;
    });
    WarmUpKind* kind = found != kinds.end() ? found->get() : nullptr;
    if (!kind) {
        if (kinds.size() >= kindsKept) kinds.erase(kinds.begin());
        kind = kinds.emplace_back(std::make_unique<WarmUpKind>()).get();
        kind->settings = settings;
        kind->xAxis = pose.matrix.xAxis, kind->yAxis = pose.matrix.yAxis, kind->zAxis = pose.matrix.zAxis;
        kind->scale = pose.scale, kind->angle = pose.angle, kind->mirrored = pose.mirrored;
    }
    // Which one it takes follows from its numbers, without drawing one of them: a system that warms up by its steps
    // draws what it always drew.
    Rng peek = rng;
    const size_t chosen = Rng::Mix(peek.Next()) % warmUpsOfAKind;
    const Vec3 origin = inWorld ? pose.matrix.origin : Vec3::Zero;
    // The frames of its pool's systems' warm-ups of the kind, once all are made; drawn at the first that asks.
    const auto DrawnAhead = [this](WarmUpKind& of) -> WarmUpKind::Drawn* {
        ParticleSystem* const home = pooled ? PoolLike(*this) : nullptr;
        if (!home || of.made.size() < warmUpsOfAKind) return nullptr;
        std::erase_if(of.drawn, [](const std::unique_ptr<WarmUpKind::Drawn>& drawn) { return !drawn->pool; });
        const auto found = std::ranges::find_if(
            of.drawn, [home](const std::unique_ptr<WarmUpKind::Drawn>& drawn) { return drawn->pool.Get() == home; });
        WarmUpKind::Drawn* drawn = found != of.drawn.end() ? found->get() : nullptr;
        if (!drawn) {
            drawn = of.drawn.emplace_back(std::make_unique<WarmUpKind::Drawn>()).get();
            drawn->pool = home;
            std::vector<FlipBook::Start> starts;
            for (const auto& made : of.made) starts.push_back({&made->particles, {made->origin.x, made->origin.y}});
            drawn->book = FlipBook::MakeOf(*this, starts);
            // The pages' pixels that the warm-ups may take in all, some 8 MB on the device: a crowd's clouds take a
            // few hundred thousand a kind, and a kind that would take more than is left keeps its particles.
            constexpr size_t mostPixels = 2'000'000;
            size_t pixels = 0;
            for (const auto& each : Kinds()) {
                for (const auto& other : each->drawn) pixels += other->book ? other->book->PixelCount() : 0;
            }
            if (drawn->book && pixels > mostPixels) drawn->book = nullptr;
            if (drawn->book) drawn->book->ExpectDrawing();
        }
        if (!drawn->book) return nullptr;
        if (!drawn->player || !drawn->player->IsActiveAndEnabled())
            drawn->player = &MakeFramePlayer(*home, drawn->book->Sheet());
        return drawn;
    };
    if (chosen >= kind->made.size()) {
        const Rng before = rng;
        stepThrough();
        // How many numbers it drew: as many as every warm-up of its kind draws.
        Rng drawn = before;
        size_t draws = 0;
        for (; draws < mostDraws && !(drawn == rng); ++draws) drawn.Next();
        if (!(drawn == rng)) return;
        auto& made = *kind->made.emplace_back(std::make_unique<WarmUpKind::Made>());
        made.origin = origin;
        made.particles.Append(particles);
        kind->time = time, kind->owed = owed, kind->draws = draws;
        return;
    }
    const WarmUpKind::Made& made = *kind->made[chosen];
    if (WarmUpKind::Drawn* drawn = inWorld ? DrawnAhead(*kind) : nullptr) {
        // One particle plays its frames, hung on where it stands as they were on where its warm-up stood.
        Particle played;
        played.lifetime = played.remainingLife = drawn->book->Lifetime(chosen);
        played.color = Color::White;
        played.position = origin;
        played.row = static_cast<int>(chosen);
        ParticleSystem& player = *drawn->player;
        player.particles.Add(played);
        player.IndexOnBirth();
        player.Rouse();
    } else {
        particles.Append(made.particles);
    }
    // Its numbers go on from where its own warm-up would have left them, and so does what it gives birth to.
    for (size_t draw = 0; draw < kind->draws; ++draw) rng.Next();
    if (inWorld) {
        const ParticleValues values = particles.Values();
        const Vec3 moved = origin - made.origin;
        // A move of no depth leaves every depth as it is, and one of some gives those in the world depth.
        const bool deepens = moved.z != 0.0f, withDepth = deepens || particles.MayHaveDepth();
        for (size_t i = 0; i < particles.Size(); ++i) {
            if (values.local[i]) continue;
            values.position[i] += moved.XY();
            if (withDepth) values.depth[i] += moved.z;
        }
        particles.Noted().depth |= deepens;
    }
    time = kind->time, owed = kind->owed;
    lastOrigin = Position();
    IndexOnBirth();
}
