#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/living_marks.h"
#include "engine/particles/particle_values.h"
#include "engine/render/draw_list.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(ParticleSystem);
ENGINE_HOOK(Phase::Settle, 0, ParticleSystem::SimulateAll);

namespace {

template <class Action>
void ForEachIn(const SceneObject& root, Action& action) {
    for (Component* component : root.AllComponents()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(component)) action(*system);
    }
    for (const SceneObject* child : root.ChildList()) ForEachIn(*child, action);
}

void Hop(const ParticleValues& particles, size_t i, float seconds) {
    constexpr float pull = 30.0f, rebound = 0.4f, grip = 0.5f, leastRebound = 1.5f;
    float& climb = particles.climb[i];
    float& height = particles.height[i];
    climb -= pull * seconds;
    height += climb * seconds;
    if (height > 0.0f) return;
    height = 0.0f;
    climb *= -rebound;
    const bool rests = climb < leastRebound;
    particles.velocity[i] *= rests ? 0.0f : grip;
    particles.spin[i] *= rests ? 0.0f : grip;
    if (rests) climb = 0.0f;
}

// Rotates by the turn that Vec2::FromAngle gives, as Vec2::Rotated does.
Vec2 Turned(Vec2 v, Vec2 turn) { return {v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x}; }

// Floored, by the cast to a whole number of anything whose magnitude lies below 2^23, less one where that cast went up
// from a negative; anything larger is whole already, and stays as it is. Without a branch, so that the sways of several
// particles are worked out at once. It gives what Floored gives but for -0, which it makes +0: a sway's turns are a sum
// with one half, which is never -0.
float FlooredTurns(float value) {
    constexpr float wholeFrom = 8388608.0f;
    const bool small = std::abs(value) < wholeFrom;
    const float inRange = small ? value : 0.0f;  // The cast of anything larger is undefined.
    const auto truncated = static_cast<float>(static_cast<int>(inRange));
    return small ? truncated - (truncated > inRange ? 1.0f : 0.0f) : value;
}

// A sine to within about a thousandth, which the eye cannot tell from the true one in a particle's sway. The library's
// sine and cosine for each particle in each frame were a good share of all that particles cost.
float Wave(float x) {
    constexpr float turn = 2.0f * Math::Pi;
    x -= turn * FlooredTurns(x / turn + 0.5f);
    const float rough = (4.0f / Math::Pi) * x - (4.0f / (Math::Pi * Math::Pi)) * x * std::abs(x);
    return rough + 0.225f * (rough * std::abs(rough) - rough);
}

// The marks of the living of one system at a time, which its step writes and its burial reads, in room that all of
// them share: it only grows, and stays at hand.
std::vector<uint8_t>& LivingMarks() {
    thread_local std::vector<uint8_t> marks;
    return marks;
}

// Whether the step's walk visits each live system, the k-th the k-th of the live list's: a mark for each, kept beside
// the list in its order, from which the walk finds its order without reading the lines of a system that rests.
std::vector<uint8_t>& Walked() {
    static auto& walked = *new std::vector<uint8_t>;
    return walked;
}

// The systems that the step's walk visits, in the order of their slots: those marked in Walked, found afresh at the
// start of each walk, and those roused on its way further on. The walk asks no system that rests whether it does:
// resting ones lie among the others in no order that a guess of the next could follow.
struct WalkOrder {
    std::vector<ParticleSystem*> systems;
    size_t at = 0;  // Of the one being stepped, while a walk is under way.
    bool walking = false;
};
WalkOrder& Walk() {
    static auto& walk = *new WalkOrder;
    return walk;
}

// The pools made, a pool for each look and motion met among pooled systems; one that has gone is forgotten as the next
// is looked for.
std::vector<Ref<ParticleSystem>>& Pools() {
    static auto& pools = *new std::vector<Ref<ParticleSystem>>;
    return pools;
}

// Pooled systems whose births found no pool like them, for which one is made once the step is done: a pool made amid
// the step would join the list of the live that the step walks.
std::vector<Ref<ParticleSystem>>& AskedForPools() {
    static auto& asked = *new std::vector<Ref<ParticleSystem>>;
    return asked;
}

Vec2 Sway(float phase, float pace, float age) {
    constexpr float quarterTurn = 0.5f * Math::Pi;
    return {Wave(phase + age * pace), 0.5f * Wave(2.0f * phase + age * pace * 0.7f + quarterTurn)};
}

}  // namespace

ParticleSystem::ParticleSystem() {
    material = Material::Unlit();
    SetSortingLayer("Effect");
}

ParticleSystem::~ParticleSystem() {
    if (leftInPool) GiveLeftParticlesToPool();
}

void ParticleSystem::Bind(Fields& f) {
    Renderer::Bind(f);
    f("autoPlay", autoPlay)("emission", emission)("rate", rate)("ratePerUnit", ratePerUnit)("bursts", bursts);
    f("burst", burst)("duration", duration)("loop", loop)("prewarm", prewarm)("maxParticles", maxParticles);
    f("share", share)("onDeath", onDeath)("simulationSpeed", simulationSpeed)("pooled", pooled);
    f("shape", shape.kind)("radius", shape.radius)("thickness", shape.thickness)("angle", shape.angle);
    f("arc", shape.arc)("arcMode", shape.arcMode)("arcSpeed", shape.arcSpeed)("aim", shape.aim);
    f("shapeScale", shape.scale)("shapeOffset", shape.offset);
    f("space", space)("lifetime", lifetime)("speed", speed)("size", size)("rotation", rotation)("spin", spin);
    f("hop", hop)("color", color)("drag", drag)("gravity", gravity)("orbit", orbit)("wander", wander);
    f("velocityX", velocityX)("velocityY", velocityY);
    f("sprite", sprite)("row", row)("fps", fps)("randomFrame", randomFrame)("randomFlip", randomFlip);
    f("align", align)("stretch", stretch)("sizeInUnits", sizeInUnits)("grow", grow)("fade", fade)("tint", tint);
    f("rowBySize", rowBySize)("turnWithEmitter", turnWithEmitter);
}

void ParticleSystem::OnFieldsSet() {
    if (burst > 0) bursts.push_back({0.0f, std::exchange(burst, 0)});
}

namespace {
// While a pool is made. It gives birth to none of its own, and takes no seed from the looks' stream: every other
// system's seed is as it would have been without it.
bool makingPool = false;
}  // namespace

void ParticleSystem::Awake() {
    if (!makingPool) DrawSeed();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (leftInPool) GiveLeftParticlesToPool();
    unindexed = resting = false;
    LiveList<ParticleSystem>::JoinLive();
    Walked().push_back(1);
    if (std::exchange(playWhenEnabled, false) || autoPlay) Begin();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // The last of the list takes its place, and its mark with it.
    if (const size_t slot = LiveList<ParticleSystem>::LiveSlot(); slot < Walked().size()) {
        LiveList<ParticleSystem>::LeaveLive();
        std::vector<uint8_t>& walked = Walked();
        walked[slot] = walked.back();
        walked.pop_back();
    }
    resting = false;
    playWhenEnabled = std::exchange(running, false) && loop;
    // A pool that goes lets go of the particles that it held.
    if (isPool) {
        ParticleSystem* const* const owner = particles.Owners();
        for (size_t i = 0; i < particles.Size(); ++i) owner[i]->pooledCount = 0, owner[i]->Rouse();
    }
    particles.Clear();
    if (!leftInPool) LeavePool();
}

template <class Action>
void ParticleSystem::ForEach(Children children, Action action) const {
    children == Children::Include ? ForEachIn(Object(), action) : action(const_cast<ParticleSystem&>(*this));
}

void ParticleSystem::Play(Children children) {
    ForEach(children, [](ParticleSystem& system) {
        system.lastOrigin.reset();
        system.playWhenEnabled = !system.IsActiveAndEnabled();
        if (!system.playWhenEnabled && !system.running) system.Begin();
    });
}

void ParticleSystem::Stop(Children children) {
    ForEach(children,
            [](ParticleSystem& system) { system.running = system.playWhenEnabled = system.autoPlay = false; });
}

void ParticleSystem::Clear(Children children) {
    ForEach(children, [](ParticleSystem& system) {
        system.particles.Clear();
        system.LeavePool();
        system.Rouse();
    });
}

bool ParticleSystem::IsPlaying(Children children) const {
    bool playing = false;
    ForEach(children, [&](const ParticleSystem& system) {
        playing |= system.running || !system.particles.Empty() || system.pooledCount > 0;
    });
    return playing;
}

bool ParticleSystem::MovesAndLooksAlike(const ParticleSystem& a, const ParticleSystem& b) {
    return a.sprite.rows == b.sprite.rows && a.fps == b.fps && a.randomFrame == b.randomFrame && a.align == b.align &&
           a.sizeInUnits == b.sizeInUnits && a.rowBySize == b.rowBySize && a.stretch == b.stretch && a.tint == b.tint &&
           a.fade == b.fade && a.grow == b.grow && a.drag == b.drag && a.gravity == b.gravity && a.orbit == b.orbit &&
           a.wander == b.wander && a.velocityX == b.velocityX && a.velocityY == b.velocityY &&
           a.simulationSpeed == b.simulationSpeed && a.space == b.space && a.SortingOrder() == b.SortingOrder() &&
           a.SortingLayer() == b.SortingLayer() && a.material.givesWay == b.material.givesWay &&
           DrawList::SameLook(a.material, b.material) && a.Object().GetLayer() == b.Object().GetLayer();
}

ParticleSystem* ParticleSystem::PoolLike(const ParticleSystem& system) {
    std::vector<Ref<ParticleSystem>>& pools = Pools();
    std::erase_if(pools, [](const Ref<ParticleSystem>& pool) { return !pool; });
    for (const Ref<ParticleSystem>& pool : pools) {
        if (pool->IsActiveAndEnabled() && MovesAndLooksAlike(*pool, system)) return pool.Get();
    }
    return nullptr;
}

ParticleSystem& ParticleSystem::Nursery() {
    // Only a live system leaves its pool as it goes, and only one whose particles need nothing of its own object
    // once born but where it stands shares one. A loop that starts as if it had been playing warms up among its own,
    // until its first step is done.
    if (!pooled || isPool || !IsActiveAndEnabled() || space != SimulationSpace::World || onDeath ||
        (prewarm && loop && mustPrewarm))
        return *this;
    ParticleSystem* home = pool.Get();
    // What a pool that has gone held has gone with it.
    if (!home || !home->IsActiveAndEnabled()) home = nullptr, pooledCount = 0, Rouse();
    // What the game may change as a system plays is asked at every birth; the rest, once its pool is found.
    if (home && (home->material.givesWay != material.givesWay || home->SortingOrder() != SortingOrder() ||
                 home->Object().GetLayer() != Object().GetLayer())) {
        // Its particles in the old pool live on there; until they have gone, its newborns stay with it.
        if (pooledCount > 0) return *this;
        home = nullptr;
    }
    if (!home) {
        home = PoolLike(*this);
        if (!home) {
            AskedForPools().emplace_back(this);
            return *this;
        }
        pool = home;
    }
    return *home;
}

void ParticleSystem::LeavePool() {
    ParticleSystem* const home = pool.Get();
    if (!home || pooledCount == 0) {
        pooledCount = 0;
        Rouse();
        return;
    }
    // A pool holds thousands of particles, and a crowd's twisters leave theirs in every frame: the marks keep their
    // room from one to the next. Main thread only, as the scene is.
    static auto& keep = *new std::vector<uint8_t>;
    const size_t size = home->particles.Size();
    keep.resize(size);
    // Through pointers of their own: a mark written through the kept list would have its bounds read again at each.
    const ParticleSystem* const* const owner = home->particles.Owners();
    uint8_t* const marks = keep.data();
    for (size_t i = 0; i < size; ++i) marks[i] = owner[i] != this;
    home->particles.KeepWhere(keep, home->align || home->stretch > 0.0f, true);
    pooledCount = 0;
    Rouse();
}

// Those left in its pool that still live are the pool's own from now on: it is freed, or plays again.
void ParticleSystem::GiveLeftParticlesToPool() {
    leftInPool = false;
    ParticleSystem* const home = pool.Get();
    if (pooledCount == 0 || !home) return;
    ParticleSystem** const owner = home->particles.Owners();
    std::replace(owner, owner + home->particles.Size(), this, home);
    home->pooledCount += std::exchange(pooledCount, 0u);
}

bool ParticleSystem::LeaveParticlesToPool() {
    if (running || !particles.Empty() || space != SimulationSpace::World || orbit != 0.0f) return false;
    leftInPool = pooledCount > 0;
    return true;
}

void ParticleSystem::JoinPool() {
    if (!pooled || particles.Empty()) return;
    ParticleSystem& home = Nursery();
    if (&home == this) return;
    home.particles.Append(particles);
    home.IndexOnBirth();
    Adopt(home, particles.Size());
    particles.Clear();
}

void ParticleSystem::UnindexIfEmpty() {
    if (unindexed || !particles.Empty()) return;
    SetIndexed(false);
    unindexed = true;
}

void ParticleSystem::Wake() {
    resting = false;
    const size_t slot = LiveList<ParticleSystem>::LiveSlot();
    if (slot >= Walked().size()) return;
    Walked()[slot] = 1;
    // One roused further on than the walk has come is stepped in this walk, in its place.
    WalkOrder& walk = Walk();
    if (!walk.walking || walk.systems[walk.at]->LiveList<ParticleSystem>::LiveSlot() >= slot) return;
    const auto later = walk.systems.begin() + static_cast<std::ptrdiff_t>(walk.at) + 1;
    walk.systems.insert(std::lower_bound(later, walk.systems.end(), slot,
                                         [](const ParticleSystem* system, size_t at) {
                                             return system->LiveList<ParticleSystem>::LiveSlot() < at;
                                         }),
                        this);
}

void ParticleSystem::Reindex() {
    if (!IsActiveAndEnabled()) return;
    SetIndexed(true);
    unindexed = false;
}

void ParticleSystem::MakeAskedPools() {
    for (const Ref<ParticleSystem>& asking : std::exchange(AskedForPools(), {})) {
        if (!asking || !asking->IsActiveAndEnabled() || PoolLike(*asking)) continue;
        const ParticleSystem& like = *asking;
        // It stays through scene loads, as the systems of a scene take their particles out of it as they go.
        const Ref<SceneObject> object = SceneObject::Create("Particles");
        object->SurviveLoads();
        object->SetLayer(like.Object().GetLayer());
        makingPool = true;
        ParticleSystem& made = *object->Add<ParticleSystem>();
        makingPool = false;
        made.isPool = true;
        made.running = made.autoPlay = made.emission = false;
        made.maxParticles = std::numeric_limits<int>::max();
        made.sprite = like.sprite, made.fps = like.fps, made.randomFrame = like.randomFrame, made.align = like.align;
        made.sizeInUnits = like.sizeInUnits, made.rowBySize = like.rowBySize, made.stretch = like.stretch;
        made.tint = like.tint, made.fade = like.fade, made.grow = like.grow, made.drag = like.drag;
        made.gravity = like.gravity, made.orbit = like.orbit, made.wander = like.wander;
        made.velocityX = like.velocityX, made.velocityY = like.velocityY, made.simulationSpeed = like.simulationSpeed;
        made.space = like.space;
        made.material = like.material;
        made.SetSortingLayer(like.SortingLayer());
        made.SetSortingOrder(like.SortingOrder());
        Pools().emplace_back(&made);
    }
}

void ParticleSystem::SimulateAll() {
    // A crowd's systems lie apart, each beside its object's components, and each one's particles in a block of its own:
    // the walk reads a few lines of every system, and a step the first lines of each list that it moves. The systems'
    // lines are asked for some places ahead, and the lists' a few places ahead, once their system's lines have come
    // and tell where they lie, so that the waits overlap rather than come one after another. Asking reads nothing.
    constexpr size_t systemsAhead = 8, listsAhead = 4;
    const std::vector<ParticleSystem*>& live = LiveList<ParticleSystem>::AllLive();
    ParticleSystem* const* const systems = live.data();
    const size_t count = live.size();
    // Those that rest are left out of the walk's order, and so out of what it asks for ahead. The order is found once
    // the pools have stepped, as their burials may rouse the systems whose particles they held.
    WalkOrder& walk = Walk();
    // The order as it stands at a system's turn: only a turn may rouse others into it. Kept at hand, so that the asks
    // of a turn do not each read the order afresh from where it is kept.
    ParticleSystem* const* order = nullptr;
    size_t ordered = 0;
    const auto inWalk = [&](size_t k) -> ParticleSystem* { return k < ordered ? order[k] : nullptr; };
    const auto askForSystem = [&](size_t k) {
        const ParticleSystem* const system = inWalk(k);
        if (!system) return;
        const auto* const bytes = reinterpret_cast<const char*>(system);
        // Its object, its state and particles, and the settings of a step: those of its motion, to the end of its
        // drift's curves, and whether its sprites follow their motion.
        for (const char* line :
             {bytes, reinterpret_cast<const char*>(&system->running), reinterpret_cast<const char*>(&system->particles),
              reinterpret_cast<const char*>(&system->rate), reinterpret_cast<const char*>(&system->velocityX),
              reinterpret_cast<const char*>(&system->velocityY + 1) - 1,
              reinterpret_cast<const char*>(&system->align)}) {
            __builtin_prefetch(line);
        }
    };
    const auto askForParticles = [&](size_t k) __attribute__((always_inline)) {
        const ParticleSystem* const found = inWalk(k);
        if (!found) return;
        const ParticleSystem& system = *found;
        const ParticleList& list = system.particles;
        if (list.Empty()) return;
        const ParticleValues values = list.Values();
        // The lines of what the step reads and writes down every list, up to a few of each: the processor's own
        // look-ahead follows a long list once it has been read into.
        constexpr size_t line = 64, mostLines = 4;
        const size_t particleCount = list.Size();
        const auto ask = [&](const auto* list) {
            const auto* const bytes = reinterpret_cast<const char*>(list);
            const size_t size = std::min(particleCount * sizeof(*list), mostLines * line);
            for (size_t offset = 0; offset < size; offset += line) __builtin_prefetch(bytes + offset, 1);
            __builtin_prefetch(bytes + size - 1, 1);
        };
        ask(values.age), ask(values.remainingLife), ask(values.velocity), ask(values.position), ask(values.drift);
        if (!system.velocityX.IsConstant() || !system.velocityY.IsConstant()) {
            ask(values.lifetime);
            // And the curves' keys, which lie apart on the heap.
            for (const Curve* curve : {&system.velocityX, &system.velocityY}) {
                if (const Curve::Key* keys = curve->KeysAt()) __builtin_prefetch(keys);
            }
        }
        if (system.wander != 0.0f) ask(values.luck);
    };
    // An emitter reads where its object stands, which a parent moved by the step has left to be worked out again from
    // the parent's: the object's first two lines are asked for some places ahead, and its parent's, which the object
    // names once its line has come, a few.
    constexpr size_t objectsAhead = 6, parentsAhead = 3;
    const auto askForObject = [&](size_t k) {
        const ParticleSystem* const system = inWalk(k);
        if (!system || !system->running) return;
        const auto* const bytes = reinterpret_cast<const char*>(&system->Object());
        __builtin_prefetch(bytes), __builtin_prefetch(bytes + 64);
    };
    const auto askForParent = [&](size_t k) {
        const ParticleSystem* const system = inWalk(k);
        if (!system || !system->running) return;
        if (const auto* const bytes = static_cast<const char*>(system->Object().ParentAddress()))
            __builtin_prefetch(bytes), __builtin_prefetch(bytes + 64);
    };
    // The pools first: their particles move and die as each would have among its own system's, before any of those
    // systems gives birth.
    std::vector<uint8_t>& living = LivingMarks();
    const float delta = Time::Delta();
    for (const Ref<ParticleSystem>& pool : Pools()) {
        if (ParticleSystem* const stepped = pool.Get(); stepped && stepped->IsActiveAndEnabled()) {
            stepped->Simulate(delta * std::max(stepped->simulationSpeed, 0.0f), living);
            stepped->UnindexIfEmpty();
            // The streams whose newborns it takes in the walk below write them after its last.
            stepped->particles.AskForRoomAfterLast(16);
        }
    }
    {
        // Without a branch for each: most rest or none do, but in no order.
        const std::vector<uint8_t>& marks = Walked();
        walk.systems.resize(count);
        ParticleSystem** const walked = walk.systems.data();
        size_t kept = 0;
        for (size_t at = 0; at < count; ++at) walked[kept] = systems[at], kept += marks[at];
        walk.systems.resize(kept);
    }
    order = walk.systems.data(), ordered = walk.systems.size();
    for (size_t k = 0; k < systemsAhead; ++k) askForSystem(k);
    for (size_t k = 0; k < listsAhead; ++k) askForParticles(k);
    // A system with nothing of its own to step rests from here on, until roused; a pool is stepped before the walk. One
    // that goes when spent is asked to go at every visit until it has gone.
    const auto restIfIdle = [&](ParticleSystem& system, size_t at) {
        if (system.running || !system.particles.Empty() || (system.goesWhenSpent && system.pooledCount == 0)) return;
        system.resting = true;
        Walked()[at] = 0;
    };
    // A failure that cuts the walk short leaves it ended.
    struct Walking {
        explicit Walking(WalkOrder& walk) : walk(walk) { walk.walking = true; }
        ~Walking() { walk.walking = false; }
        WalkOrder& walk;
    } walking(walk);
    for (walk.at = 0; walk.at < walk.systems.size(); ++walk.at) {
        const size_t k = walk.at;
        order = walk.systems.data(), ordered = walk.systems.size();
        askForSystem(k + systemsAhead);
        askForParticles(k + listsAhead);
        askForObject(k + objectsAhead);
        askForParent(k + parentsAhead);
        ParticleSystem* const system = order[k];
        const size_t at = system->LiveList<ParticleSystem>::LiveSlot();
        if (system->isPool) {
            system->resting = true;
            Walked()[at] = 0;
            continue;
        }
        if (!system->IsPlaying()) {
            if (system->goesWhenSpent) system->DestroyObject();
            system->UnindexIfEmpty();
            restIfIdle(*system, at);
            continue;
        }
        const float seconds = delta * std::max(system->simulationSpeed, 0.0f);
        if (system->mustPrewarm && system->prewarm && system->loop) {
            // Warmed up and stepped among its own, as an unpooled one is, and only then given to its pool, which has
            // been stepped already.
            system->Prewarm();
            system->Simulate(seconds, living);
            system->mustPrewarm = false;
            system->JoinPool();
        } else if (system->mustPrewarm = false; system->particles.Empty()) {
            // Most of a crowd's are streams whose particles live in their pools: only their emitters run, as Simulate
            // would run them.
            if (system->running && seconds > 0.0f && !std::isinf(seconds)) system->RunEmitter(seconds);
        } else {
            system->Simulate(seconds, living);
        }
        system->UnindexIfEmpty();
        restIfIdle(*system, at);
    }
    if (!AskedForPools().empty()) MakeAskedPools();
}

void ParticleSystem::Simulate(float seconds) { Simulate(seconds, LivingMarks()); }

void ParticleSystem::Simulate(float seconds, std::vector<uint8_t>& living) {
    if (!(seconds > 0.0f) || std::isinf(seconds)) return;
    // A pooled emitter's own list stays empty: its particles step in the pool.
    if (!particles.Empty()) {
        // Move writes every mark that the burial reads: what the room held before need not be cleared.
        if (living.size() < particles.Size() + 3) living.resize(particles.Size() + 3);
        if (Move(0, seconds, living.data())) BuryTheDead(living);
    }
    if (running) RunEmitter(seconds);
}

// The passes of a step, each down lists that none of the others is, so that the compiler asks no list whether it
// overlaps another before it works on several particles at once.
namespace {

// Four particles at a time where the compiler can: a build that cannot (one with sanitizers) keeps the loop as it is,
// which the warning of a hint not taken would fail.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpass-failed"
#define PARTICLE_LANES _Pragma("clang loop vectorize_width(4) interleave_count(1)")

// Ages and lives, and whether each lives. The lanes after the `moved` are made to live first, so that none of them
// counts among the dead.
bool AgeAll(float* __restrict age, float* __restrict remainingLife, uint8_t* __restrict alive, size_t lanes,
            size_t moved, float seconds) {
    for (size_t i = moved; i < lanes; ++i) remainingLife[i] = std::numeric_limits<float>::infinity();
    bool anyDead = false;
    PARTICLE_LANES
    for (size_t i = 0; i < lanes; ++i) {
        age[i] += seconds;
        remainingLife[i] -= seconds;
        alive[i] = !(remainingLife[i] <= 0.0f);
        anyDead |= !alive[i];
    }
    return anyDead;
}

// The speed is slowed and then carries the place, in one pass: each component is read and written once. Without drag
// it keeps each speed as it is, which a speed times one is, and is only read.
void Carry(float* __restrict places, float* __restrict speeds, size_t components, float keep, float seconds) {
    if (keep == 1.0f) {
        for (size_t i = 0; i < components; ++i) places[i] += speeds[i] * seconds;
    } else {
        for (size_t i = 0; i < components; ++i) {
            const float speed = speeds[i] * keep;
            speeds[i] = speed;
            places[i] += speed * seconds;
        }
    }
}

void Spin(float* __restrict rotation, const float* __restrict spin, size_t lanes, float seconds) {
    for (size_t i = 0; i < lanes; ++i) rotation[i] += spin[i] * seconds;
}

// What the drift's pass takes from the settings, the same for every particle.
struct Drifting {
    float pull = 0.0f, sway = 0.0f, seconds = 0.0f;
    Vec2 steady;  // The speed, where it does not change over life.
    // Where it rises over life: the speed across, and the two keys of the rise along.
    float across = 0.0f;
    Curve::Key from, to;
};

// The drift's speed from its curves (`x` and `y`, one for each), less what gravity has pulled since birth, and the
// sway, then the drift that it carries, in one pass that holds each speed in a register.
template <bool curved, bool swaying, bool kept>
void Drive(Vec2* __restrict drift, Vec2* __restrict driftVelocity, const float* __restrict x, const float* __restrict y,
           const float* __restrict age, const float* __restrict luck, size_t lanes, const Drifting& drifting) {
    const float pull = drifting.pull, sway = drifting.sway, seconds = drifting.seconds;
    const Vec2 steady = drifting.steady;
    PARTICLE_LANES
    for (size_t i = 0; i < lanes; ++i) {
        float alongX = curved ? x[i] : steady.x;
        float alongY = (curved ? y[i] : steady.y) - pull * age[i];
        if constexpr (swaying) {
            // Worked out here from its luck, several particles at a time, rather than kept in lists of their own that
            // every birth and burial would write.
            const auto [across, along] = Sway(luck[i] * 100.0f, 3.0f + 3.0f * luck[i], age[i]);
            alongX += across * sway;
            alongY += along * sway;
        }
        if constexpr (kept) driftVelocity[i] = {alongX, alongY};
        drift[i].x += alongX * seconds;
        drift[i].y += alongY * seconds;
    }
}

// Drive for a speed across that stays and one along that rises by two keys over life, worked out to the bit as
// Curve::AtEach gives it.
template <bool swaying, bool kept>
void DriveRising(Vec2* __restrict drift, Vec2* __restrict driftVelocity, const float* __restrict remainingLife,
                 const float* __restrict lifetime, const float* __restrict age, const float* __restrict luck,
                 size_t lanes, const Drifting& drifting) {
    const float pull = drifting.pull, sway = drifting.sway, seconds = drifting.seconds, across = drifting.across;
    const Curve::Key from = drifting.from, to = drifting.to;
    PARTICLE_LANES
    for (size_t i = 0; i < lanes; ++i) {
        const float time = Math::Clamp01(1.0f - remainingLife[i] / lifetime[i]);
        const float between = Math::LerpUnclamped(from.value, to.value, time);
        float alongX = across;
        float alongY = (time >= to.time ? to.value : time >= from.time ? between : from.value) - pull * age[i];
        if constexpr (swaying) {
            const auto [swayAcross, swayAlong] = Sway(luck[i] * 100.0f, 3.0f + 3.0f * luck[i], age[i]);
            alongX += swayAcross * sway;
            alongY += swayAlong * sway;
        }
        if constexpr (kept) driftVelocity[i] = {alongX, alongY};
        drift[i].x += alongX * seconds;
        drift[i].y += alongY * seconds;
    }
}

#undef PARTICLE_LANES
#pragma clang diagnostic pop

}  // namespace

// Each value in a pass of its own, down the lists, so that several particles are worked on at once. A particle's sums
// are the same, in the same order, as one particle at a time would make them.
//
// The passes take four particles at a time to the end: where the room after the last allows, the lanes that round the
// count up to four are worked out too, on whatever they hold, so that no pass ends on one particle at a time. That room
// holds nothing that is read: a birth writes every value of a newborn there. A pass that ended one particle at a time
// cost a small system, as a crowd's bursts are, more than its particles did.
bool ParticleSystem::Move(size_t first, float seconds, uint8_t* living) {
    const size_t count = particles.Size();
    if (first >= count) return false;
    const size_t moved = count - first;
    // The passes' lanes: those moved, rounded up to four where the room allows (`living` holds marks for them too).
    const size_t rounded = (moved + 3) & ~size_t{3};
    const size_t lanes = rounded - moved <= particles.RoomAfterLast() ? rounded : moved;
    // What is the same for every particle.
    const float keep = 1.0f / (1.0f + drag * seconds);
    const bool orbits = orbit != 0.0f;
    const Vec2 turn = orbits ? Vec2::FromAngle(orbit * seconds) : Vec2::Right;
    const Vec2 center = orbits && !isPool ? Position() : Vec2::Zero;
    const bool driftChanges = !velocityX.IsConstant() || !velocityY.IsConstant();
    Drifting drifting{.pull = gravity, .sway = wander, .seconds = seconds};
    drifting.steady = driftChanges ? Vec2::Zero : Vec2(velocityX.At(0.0f), velocityY.At(0.0f));

    // Found once, from the first that moves: as the values are written, the compiler cannot tell that the lists stay
    // put.
    const ParticleValues values = particles.Values();
    float* const age = values.age + first;
    float* const remainingLife = values.remainingLife + first;
    const float* const lifetime = values.lifetime + first;
    Vec3* const position = values.position + first;
    Vec3* const velocity = values.velocity + first;
    const float* const height = values.height + first;
    const float* const climb = values.climb + first;
    Vec2* const drift = values.drift + first;
    const float* const luck = values.luck + first;
    const uint8_t* const local = values.local + first;

    // The dead are marked as their lives run out, in the pass that reads them.
    const bool anyDead = AgeAll(age, remainingLife, living + first, lanes, moved, seconds);
    // A list of vectors as one list of all their components, which the compiler works out several at a time: over
    // whole vectors, or their components in turn, it works on one particle at a time.
    static_assert(sizeof(Vec3) == 3 * sizeof(float) && sizeof(Vec2) == 2 * sizeof(float));
    Carry(&position[0].x, &velocity[0].x, 3 * lanes, keep, seconds);
    if (particles.MaySpin()) Spin(values.rotation + first, values.spin + first, lanes, seconds);
    if (orbits && isPool) {
        // Each turns around its own emitter, where that stands now, as its own system's step would have turned it.
        ParticleSystem* const* const owner = values.owner + first;
        const ParticleSystem* last = nullptr;
        Vec2 around = Vec2::Zero;
        for (size_t i = 0; i < moved; ++i) {
            if (owner[i] != last) last = owner[i], around = last->Position();
            const Vec2 arm = Turned(position[i].XY() - around, turn);
            position[i] = {around + arm, position[i].z};
            velocity[i] = {Turned(velocity[i].XY(), turn), velocity[i].z};
        }
    } else if (orbits) {
        for (size_t i = 0; i < moved; ++i) {
            const Vec2 origin = local[i] ? Vec2::Zero : center;
            const Vec2 arm = Turned(position[i].XY() - origin, turn);
            position[i] = {origin + arm, position[i].z};
            velocity[i] = {Turned(velocity[i].XY(), turn), velocity[i].z};
        }
    }
    // Most systems have no hopping particle, which the list knows. Where one may, all are asked at once, without a
    // branch for each, before any hops; a step of them all that finds none tells the list.
    if (particles.MayHop()) {
        bool anyHops = false;
        for (size_t i = 0; i < moved; ++i) anyHops |= (height[i] > 0.0f) | (climb[i] > 0.0f);
        if (anyHops) {
            for (size_t i = first; i < count; ++i) {
                if (values.height[i] > 0.0f || values.climb[i] > 0.0f) Hop(values, i, seconds);
            }
        } else if (first == 0) {
            particles.NoneHops();
        }
    }

    // The drift's speed, and the drift that it carries, in one pass: a pass for each read and wrote the speeds again.
    const float* x = nullptr;
    const float* y = nullptr;
    // Most drifts that change keep one speed across and rise by two keys from a life's start to its end, as a blast's
    // embers: the rise is worked out in the pass that carries it, to the bit as AtEach gives it, with no lists between.
    const Curve::Key* const rise = driftChanges && velocityX.IsConstant() ? velocityY.TwoInOrder() : nullptr;
    const bool risesOverLife = rise && rise[0].time == 0.0f && !std::signbit(rise[0].time) && rise[1].time == 1.0f;
    if (driftChanges && !risesOverLife) {
        // Each curve looked up for all of them at once, into lanes that the drift's pass reads to their end. The lists
        // only grow: a resize up fills what it adds.
        thread_local std::vector<float> progresses, alongX, alongY;
        for (auto* values : {&progresses, &alongX, &alongY}) {
            if (values->size() < lanes) values->resize(lanes);
        }
        float* const progress = progresses.data();
        for (size_t i = 0; i < moved; ++i) progress[i] = Math::Clamp01(1.0f - remainingLife[i] / lifetime[i]);
        velocityX.AtEach({progress, moved}, {alongX.data(), moved});
        velocityY.AtEach({progress, moved}, {alongY.data(), moved});
        x = alongX.data(), y = alongY.data();
    }
    // Only a sprite aligned with its motion or stretched by it reads the drift's speed once the step is done, so only
    // its system writes the speeds down the list.
    Vec2* const driftVelocity = align || stretch > 0.0f ? values.driftVelocity + first : nullptr;
    if (risesOverLife) {
        drifting.across = velocityX.At(0.0f), drifting.from = rise[0], drifting.to = rise[1];
        const auto withKept = [&](auto swaying) {
            constexpr bool sways = decltype(swaying)::value;
            driftVelocity
                ? DriveRising<sways, true>(drift, driftVelocity, remainingLife, lifetime, age, luck, lanes, drifting)
                : DriveRising<sways, false>(drift, driftVelocity, remainingLife, lifetime, age, luck, lanes, drifting);
        };
        drifting.sway != 0.0f ? withKept(std::true_type{}) : withKept(std::false_type{});
        return anyDead;
    }
    const auto withKept = [&](auto curved, auto swaying) {
        constexpr bool curves = decltype(curved)::value, sways = decltype(swaying)::value;
        driftVelocity ? Drive<curves, sways, true>(drift, driftVelocity, x, y, age, luck, lanes, drifting)
                      : Drive<curves, sways, false>(drift, driftVelocity, x, y, age, luck, lanes, drifting);
    };
    const auto withSway = [&](auto curved) {
        drifting.sway != 0.0f ? withKept(curved, std::true_type{}) : withKept(curved, std::false_type{});
    };
    driftChanges ? withSway(std::true_type{}) : withSway(std::false_type{});
    return anyDead;
}

void ParticleSystem::MoveNewborn(const ParticleValues& values, size_t i, float seconds, bool maySpin, Vec2 emitter) {
    values.age[i] += seconds;
    values.remainingLife[i] -= seconds;
    Vec3& position = values.position[i];
    Vec3& velocity = values.velocity[i];
    if (const float keep = 1.0f / (1.0f + drag * seconds); keep == 1.0f) {
        position.x += velocity.x * seconds, position.y += velocity.y * seconds, position.z += velocity.z * seconds;
    } else {
        velocity.x *= keep, velocity.y *= keep, velocity.z *= keep;
        position.x += velocity.x * seconds, position.y += velocity.y * seconds, position.z += velocity.z * seconds;
    }
    if (maySpin) values.rotation[i] += values.spin[i] * seconds;
    if (orbit != 0.0f) {
        // A stream's last newborn of a step, and so the one of a stream that gives birth to one, has no time left to
        // turn: its turn of 0 is worked out without the library's sine and cosine, which give 1 and the zero itself.
        const float angle = orbit * seconds;
        const Vec2 turn = angle == 0.0f ? Vec2(1.0f, angle) : Vec2::FromAngle(angle);
        const Vec2 origin = values.local[i] ? Vec2::Zero : emitter;
        const Vec2 arm = Turned(position.XY() - origin, turn);
        position = {origin + arm, position.z};
        velocity = {Turned(velocity.XY(), turn), velocity.z};
    }
    // A newborn stands on the floor, and hops where it climbs; one that does not leaves its list as it was.
    if (values.climb[i] > 0.0f) Hop(values, i, seconds);
    // Moved for no time, it keeps the drift of +0 that its birth wrote, whatever the finite speeds of its drift: unless
    // its sprite reads the speed, that is all that there is to work out.
    const bool keepsSpeed = align || stretch > 0.0f;
    if (seconds == 0.0f && !keepsSpeed) return;
    const float age = values.age[i];
    float alongX = velocityX.At(0.0f), alongY = velocityY.At(0.0f);
    if (!velocityX.IsConstant() || !velocityY.IsConstant()) {
        const float progress = Math::Clamp01(1.0f - values.remainingLife[i] / values.lifetime[i]);
        alongX = velocityX.At(progress), alongY = velocityY.At(progress);
    }
    alongY -= gravity * age;
    if (wander != 0.0f) {
        const float luck = values.luck[i];
        const auto [across, along] = Sway(luck * 100.0f, 3.0f + 3.0f * luck, age);
        alongX += across * wander;
        alongY += along * wander;
    }
    if (keepsSpeed) values.driftVelocity[i] = {alongX, alongY};
    values.drift[i].x += alongX * seconds;
    values.drift[i].y += alongY * seconds;
}

void ParticleSystem::BuryTheDead(std::vector<uint8_t>& living) {
    const size_t count = particles.Size();
    if (ParticleSystem* heir = onDeath; heir && heir != this && heir->IsActiveAndEnabled()) {
        for (size_t i = 0; i < count; ++i) {
            if (living[i]) continue;
            const Vec3 place = WorldPosition(i);
            heir->Emit(1, {.position = heir->space == SimulationSpace::Local ? heir->Object().ToLocal(place) : place});
        }
        // An heir above that shares its births with this one has added some, who live.
        if (living.size() < particles.Size()) living.resize(particles.Size());
        std::fill(living.begin() + static_cast<std::ptrdiff_t>(count),
                  living.begin() + static_cast<std::ptrdiff_t>(particles.Size()), uint8_t{1});
    }
    if (isPool) {
        // Each of the dead lets its owner know, and its owner closes up with the list: most of a pool's dead lie among
        // its older particles, and its young in one run at the end, which stays where it is.
        const uint8_t* const marks = living.data();
        ParticleSystem* const* const owner = particles.Owners();
        for (size_t i = NextDropped(marks, 0, count); i < count; i = NextDropped(marks, i, count)) {
            for (; i < count && !marks[i]; ++i) {
                if (--owner[i]->pooledCount == 0) owner[i]->Rouse();
            }
        }
    }
    particles.KeepWhere(living, align || stretch > 0.0f, isPool);
}
