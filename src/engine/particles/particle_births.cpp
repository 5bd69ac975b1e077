// Births: what an emitter's streams and bursts give birth to, drawn from its looks and written into its nursery.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/base/color.h"
#include "engine/base/fast_turn.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/flip_book.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world_place.h"

namespace {

constexpr float shortestLife = 0.001f;
// An emitter that goes further in a frame was put there, and leaves no trail behind.
constexpr float longestTrail = 3.0f;

// A moving emitter's matrix has just been worked out as its run and births read it, each vector's x and y written
// together and its z apart: a read across two of those writes waits for both to land, where one within a write takes
// what it wrote at once. These read the x and y as the one number that they were written as, and the z alone.
Vec2 XYAsWritten(const void* vector) {
    uint64_t bytes;
    std::memcpy(&bytes, vector, sizeof bytes);
    asm("" : "+r"(bytes));  // Kept whole: the compiler would otherwise read the vector with its neighbours.
    return std::bit_cast<Vec2>(bytes);
}
Vec2 AsWritten(Vec2 place) { return XYAsWritten(&place); }
Vec3 AsWritten(const Vec3& vector) { return {XYAsWritten(&vector), vector.z}; }
Affine AsWritten(const Affine& matrix) {
    return {AsWritten(matrix.xAxis), AsWritten(matrix.yAxis), AsWritten(matrix.zAxis), AsWritten(matrix.origin)};
}

}  // namespace

// Nothing is born before the frame's end, when the creator has placed and tuned the emitter.
void ParticleSystem::Begin() {
    if (awaitingBirth) EndAwaiting();
    Rouse();
    running = mustPrewarm = true;
    time = 0.0f;
    owed = 0.0f;
    lastOrigin.reset();
}

void ParticleSystem::Emit(int count, const EmitParams& params) {
    if (burstFrames && count > 0) {
        // A burst drawn ahead: one particle plays a row, chosen from its own numbers.
        row = rng.Range(0, static_cast<int>(sprite.rows.size()));
        EmitTogether(1, {.position = params.position, .lifetime = burstFrames->Lifetime(static_cast<size_t>(row))});
    } else {
        EmitTogether(count, params);
    }
    EmitFollowers(count, params.position);
}

void ParticleSystem::PlayBurstsAs(const FlipBook& book) {
    burstFrames = &book;
    sprite = book.Sheet();
    fps = 0.0f;
    randomFrame = randomFlip = rowBySize = sizeInUnits = false;
    // What the frames show, shaded, sized and moved as each particle of the burst was; the one that plays them stands
    // where the burst began and moves only as its emitter's orbit takes it.
    color = tint = Color::White;
    fade = grow = 1.0f;
    size = 1.0f;
    speed = rotation = spin = hop = 0.0f;
    shape.kind = EmitterShape::Kind::Circle;
    shape.radius = 0.0f;
    shape.offset = {};
    gravity = wander = 0.0f;
    velocityX = velocityY = 0.0f;
}

void ParticleSystem::EmitFollowers(int count, std::optional<Vec3> position) {
    for (const SceneObject* child : Object().ChildList()) {
        ParticleSystem* follower = child->Get<ParticleSystem>();
        if (!follower || follower->share <= 0.0f || !follower->IsActiveAndEnabled()) continue;
        const int due = Math::FloorToInt(static_cast<float>(count) * follower->share + rng.Range(0.0f, 0.999f));
        follower->Emit(due, {.position = position});
    }
}

// All the room that they take is made at once, and the emitter's pose is asked once.
void ParticleSystem::EmitTogether(int count, const EmitParams& params) {
    const int room = std::min(count, maxParticles - ParticleCount());
    if (room <= 0) return;
    const BirthPose pose = PoseForBirths();
    ParticleSystem& nursery = Nursery();
    ParticleList& born = nursery.particles;
    const size_t first = born.Size();
    born.Grow(static_cast<size_t>(room));
    nursery.IndexOnBirth();
    const ParticleValues values = born.Values();
    ParticleList::Some& noted = born.Noted();
    for (int i = 0; i < room; ++i) {
        const float placeInBurst = static_cast<float>(i) / static_cast<float>(count);
        Conceive<true>(values, first + static_cast<size_t>(i), placeInBurst, time, params, pose, noted, {});
    }
    Adopt(nursery, static_cast<size_t>(room));
}

ParticleSystem::BirthPose ParticleSystem::PoseForBirths() const {
    BirthPose pose;
    const bool inWorld = space != SimulationSpace::Local;
    // Its own matrix is left stale: a trail's shot moves on past it until its next births.
    if (inWorld) pose.matrix = AsWritten(Object().MatrixWithoutKeeping());
    // EmitterScale and the mirroring from one look at the scale, which is a product up the object's parents.
    if (inWorld || rowBySize || !randomFlip) {
        const Vec3 scale = Object().WorldScale();
        if (inWorld || rowBySize) pose.scale = std::max(std::abs(scale.x), std::abs(scale.y));
        if (!randomFlip) pose.mirrored = scale.x < 0.0f;
    }
    if (turnWithEmitter) pose.angle = Object().Angle();
    return pose;
}

template <bool asked, bool stepping, bool plain>
bool ParticleSystem::Conceive(const ParticleValues& values, size_t i, float placeInBurst, float atTime,
                              const EmitParams& params, const BirthPose& pose, ParticleList::Some& born,
                              FirstStep step) {
    // What the call asks for in place of a value drawn, which is drawn all the same.
    const auto askedOr = [&params](auto EmitParams::*field, auto drawn) {
        return asked ? (params.*field).value_or(drawn) : drawn;
    };
    // The numbers are drawn from a copy that stays in a register, and written back once: drawn from the system
    // itself, each draw's state was stored and read again around the calls and stores between them.
    Rng draws = rng;
    // A stream's newborn draws its place in the burst first, whose number only an even arc turns into a place.
    if constexpr (!asked) placeInBurst = draws.Value();
    const EmitterShape::Birth birth = shape.Draw(draws, atTime, placeInBurst);
    Vec3 position = birth.position;
    Vec3 velocity = birth.direction * speed.Draw(draws);
    const float life = std::max(askedOr(&EmitParams::lifetime, lifetime.Draw(draws)), shortestLife);
    const Color hue = askedOr(&EmitParams::color, color.At(draws.Value()));
    float width = askedOr(&EmitParams::size, size.Draw(draws));
    // A plain newborn's turn, spin and climb are each one +0, drawn without a number.
    float turn = plain ? 0.0f : askedOr(&EmitParams::rotation, rotation.Draw(draws));
    const float spun = plain ? 0.0f : spin.Draw(draws);
    const float climb = plain ? 0.0f : hop.Draw(draws);
    const float luck = draws.Value();
    // A sheet of one row or none shows its first whatever the number drawn.
    const size_t rows = sprite.rows.size();
    int drawnRow = row >= 0    ? row
                   : rows <= 1 ? (static_cast<void>(draws.Next()), 0)
                               : draws.Range(0, static_cast<int>(rows));
    const bool mirrored = randomFlip ? draws.Value() < 0.5f : pose.mirrored;
    rng = draws;
    const bool local = !plain && space == SimulationSpace::Local;
    if (!local) {
        position = pose.matrix.Point(position);
        velocity = pose.matrix.Vector(velocity);
        width *= pose.scale;
    }
    if (!plain && turnWithEmitter && !(asked && params.rotation)) turn -= pose.angle;
    if (!plain && rowBySize) drawnRow = RowNearest(width * (local ? pose.scale : 1.0f));
    const Vec3 place = askedOr(&EmitParams::position, position);
    if constexpr (!plain)
        born.spin |= std::bit_cast<uint32_t>(spun) != 0 || std::bit_cast<uint32_t>(turn) == 0x80000000u;
    // A stream's newborn that moves by its speed alone takes the first step of what is left of its frame as
    // MoveNewborn would, before its values are written: read back from the list, each waited on its write.
    Vec2 at = place.XY();
    float depth = place.z, age = 0.0f, remaining = life, turned = turn;
    const bool stepped = stepping && (plain || !(climb > 0.0f));
    if constexpr (stepping) {
        if (!local) at -= step.shift;
        if (stepped) {
            const float moved = step.seconds;
            age += moved;
            remaining -= moved;
            at.x += velocity.x * moved, at.y += velocity.y * moved;
            depth += velocity.z * moved;
            // A plain newborn's turn stays +0, which a spin of +0 for any time leaves as it is.
            if (!plain && born.spin) turned += spun * moved;
        }
    }
    values.lifetime[i] = life;
    values.remainingLife[i] = remaining;
    values.color[i] = hue;
    values.size[i] = width;
    values.rotation[i] = turned;
    values.spin[i] = spun;
    values.position[i] = at;
    values.velocity[i] = velocity.XY();
    values.depth[i] = depth;
    values.sinking[i] = velocity.z;
    values.drift[i] = {};
    values.driftVelocity[i] = {};
    values.height[i] = 0.0f;
    values.climb[i] = climb;
    values.age[i] = age;
    values.luck[i] = luck;
    values.row[i] = drawnRow;
    values.local[i] = local;
    values.mirrored[i] = mirrored;
    values.axis[i] = !plain && turn != 0.0f && spun == 0.0f ? FastTurn(-turn) : Vec2::Right;
    if constexpr (!plain) {
        born.hop |= climb > 0.0f;
        born.turn |= turn != 0.0f || spun != 0.0f;
        born.local |= local;
    }
    born.depth |= ParticleList::HasDepth(place.z, velocity.z);
    // The first is born into an empty list, whose Grow forgot what the last particles had. While none differs, the
    // one before has the first's colour, and lies on a line just written, where the first's lay at a pool's far end.
    born.hue = born.hue || (i > 0 && std::memcmp(&hue, &values.color[i - 1], sizeof(Color)) != 0);
    return stepped;
}

void ParticleSystem::RunEmitter(float seconds) {
    // Most runs give birth to none, and read only where the emitter stands: a shot's trail below it is left for the
    // shot's next move to pass over, and only a birth works out its matrix.
    const Vec2 origin = AsWritten(PlaceWithoutMatrix(Object()));
    Vec2 travel = origin - std::exchange(lastOrigin, origin).value_or(origin);
    if (travel.LengthSquared() > longestTrail * longestTrail) travel = Vec2::Zero;

    const float from = time;
    const float to = loop ? from + seconds : std::min(from + seconds, std::max(duration, shortestLife));
    if (emission) {
        if (!bursts.empty()) FireBursts(from, to);
        // A stream by time alone goes without the length of its way, which its rate of 0 a unit would make 0 all the
        // same: the root of it was the longest wait of a run that gives birth to none.
        const float way = ratePerUnit != 0.0f ? travel.Length() : 0.0f;
        owed =
            std::min(owed + std::max(rate * (to - from) + ratePerUnit * way, 0.0f), static_cast<float>(maxParticles));
        // What a stream owes lies in 0..maxParticles, where the cast floors it, as the library's floor would.
        const int count = owed >= 0.0f && owed < 2147483648.0f ? static_cast<int>(owed) : Math::FloorToInt(owed);
        owed -= static_cast<float>(count);
        if (count > 0) GiveBirth(count, from, to, travel, seconds);
    }
    time = to;
    if (!loop && time >= duration) running = false;
}

void ParticleSystem::FireBursts(float from, float to) {
    const float cycle = std::max(duration, Time::FrameLength);
    for (const ParticleBurst& each : bursts) {
        const float next = each.time + (loop ? std::max(std::ceil((from - each.time) / cycle), 0.0f) * cycle : 0.0f);
        if (next >= from && next < to) EmitTogether(each.count, {});
    }
}

// Most of a crowd's streams give birth to none in a step, and pass over this.
void ParticleSystem::GiveBirth(int count, float from, float to, Vec2 travel, float seconds) {
    // Spread over the frame and over the way that the emitter came, so that a fast stream has no gaps. Those
    // that there is room for go to one nursery, which takes them all at once, and each is drawn and steps in
    // turn, as if born alone.
    const BirthPose pose = PoseForBirths();
    // Read first, so that its object's line comes while the births are drawn: nothing born adds a child.
    const bool followed = !Object().ChildList().empty();
    // How much earlier than the step's end the i-th is born, and when in the emitter's time, which only an arc that
    // travels round reads: the run leaves its time at the step's end.
    const float spread = static_cast<float>(count), span = to - from;
    // The last of them, mostly the only one, is born at the end, 1 - count / count: without the division.
    const auto earlierAt = [&](int i) { return i + 1 == count ? 0.0f : 1.0f - static_cast<float>(i + 1) / spread; };
    const int born = std::clamp(maxParticles - ParticleCount(), 0, count);
    if (born > 0) {
        ParticleSystem& nursery = Nursery();
        ParticleList& list = nursery.particles;
        const size_t first = list.Size();
        list.Grow(static_cast<size_t>(born));
        nursery.IndexOnBirth();
        Adopt(nursery, static_cast<size_t>(born));
        const ParticleValues values = list.Values();
        // Each newborn is this one's, in its own list or its pool's, and an orbit turns one in the world around where
        // this emitter stands: the origin of the matrix that its pose holds, which is its position.
        const Vec2 emitter = XYAsWritten(&pose.matrix.origin);
        // Each notes what it has in the list itself, flag by flag, as the next reads them: flags gathered apart and
        // then read together would wait for every write of the newborns to land.
        ParticleList::Some& noted = list.Noted();
        static constexpr EmitParams none;
        const bool local = space == SimulationSpace::Local;
        // Most trails' newborns are drawn upright, still and on the floor in the world, whichever way their emitters
        // turn, and note nothing of a turn, spin, hop or space: read once for the run.
        const auto zero = [](const FloatRange& range) {
            return range.IsConstant() && std::bit_cast<uint32_t>(range.max) == 0;
        };
        const bool plain = !local && !turnWithEmitter && !rowBySize && zero(rotation) && zero(spin) && zero(hop);
        // What moves a newborn is its nursery's, the same for all of this step's: a trail's newborns mostly move
        // along their own speeds alone, which their births work out as MoveNewborn would, without a call for each. A
        // pool's settings never change, and it knows that once.
        const bool bySpeed = nursery.isPool ? nursery.newbornsBySpeed : nursery.MovesNewbornsBySpeedAlone();
        const auto bear = [&]<bool plainly>() {
            for (int i = 0; i < born; ++i) {
                const float earlier = earlierAt(i);
                const size_t newborn = first + static_cast<size_t>(i);
                const float moved = seconds * earlier, at = to - span * earlier;
                if (bySpeed) {
                    if (!Conceive<false, true, plainly>(values, newborn, 0.0f, at, none, pose, noted,
                                                        {travel * earlier, moved}))
                        nursery.MoveNewborn(values, newborn, moved, noted.spin, emitter);
                } else {
                    Conceive<false, false, plainly>(values, newborn, 0.0f, at, none, pose, noted, {});
                    if (!local) values.position[newborn] -= travel * earlier;
                    nursery.MoveNewborn(values, newborn, moved, noted.spin, emitter);
                }
            }
        };
        plain ? bear.template operator()<true>() : bear.template operator()<false>();
    }
    // The first that found no room drew its place in the burst before it was turned away.
    if (born < count) rng.Value();
    // Most streams are the trails of shots, with nothing below them to follow.
    if (followed) EmitFollowers(count, {});
}
