#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_values.h"
#include "engine/render/draw_list.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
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

// The systems that rest until their next births, each with the numbers of its emitter's runs, which the walk counts on
// frame by frame as the runs would have, reading nothing of the systems, and wakes each in the frame of its birth.
struct AwaitingBirth {
    float time, owed, rate, speed, most;
    ParticleSystem* system;
};
std::vector<AwaitingBirth>& Awaiting() {
    static auto& awaiting = *new std::vector<AwaitingBirth>;
    return awaiting;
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

}  // namespace

ParticleSystem::ParticleSystem() {
    material = Material::Unlit();
    // Found once, as the layers are read once.
    static const SortingLayerId effect = SortingLayerId::Named("Effect").value_or(SortingLayerId());
    SetSortingLayer(effect);
}

const Curve& ParticleSystem::FadingOut() {
    static const Curve fadingOut({{0.7f, 1.0f}, {1.0f, 0.0f}});
    return fadingOut;
}

ParticleSystem::~ParticleSystem() {
    if (awaitingBirth) EndAwaiting();
    if (leftInPool) GiveLeftParticlesToPool();
}

void ParticleSystem::Bind(Fields& f) {
    Renderer::Bind(f);
    f("autoPlay", autoPlay)("emission", emission)("rate", rate)("ratePerUnit", ratePerUnit)("bursts", bursts);
    f("burst", burst)("duration", duration)("loop", loop)("prewarm", prewarm)("maxParticles", maxParticles);
    f("seedOnWake", seedOnWake);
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
// While a pool, or a player of frames drawn ahead, is made. It gives birth to none of its own, and takes no seed from
// the looks' stream: every other system's seed is as it would have been without it.
bool makingPool = false;
}  // namespace

void ParticleSystem::Awake() {
    if (!makingPool && seedOnWake) DrawSeed();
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
    if (awaitingBirth) EndAwaiting();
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
                 home->SortingLayerKey().Rank() != SortingLayerKey().Rank() ||
                 home->Object().GetLayer() != Object().GetLayer())) {
        // Given another sorting layer, as an effect is for one play, it takes its particles back from the old pool,
        // to be drawn where it now stands as they would be in its own list: the smoke of a trail behind what it
        // follows comes along as its emitter is given to a burst in front. Otherwise its particles in the old pool
        // live on there, and until they have gone its newborns stay with it: a sorter moves one as it goes.
        if (pooledCount > 0 && home->SortingLayerKey().Rank() != SortingLayerKey().Rank()) TakeBackFromPool();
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
    home->particles.KeepWhere(keep, home->align || home->stretch > 0.0f, true, home->UnreadOfPool());
    pooledCount = 0;
    Rouse();
}

void ParticleSystem::TakeBackFromPool() {
    ParticleList& pooled = pool->particles;
    const size_t own = particles.Size(), inPool = pooled.Size();
    particles.Append(pooled);
    // Main thread only, as the scene is.
    static auto& keep = *new std::vector<uint8_t>;
    keep.assign(own, 1);
    keep.resize(own + inPool);
    const ParticleSystem* const* const owner = pooled.Owners();
    for (size_t i = 0; i < inPool; ++i) keep[own + i] = owner[i] == this;
    particles.KeepWhere(keep, align || stretch > 0.0f);
    IndexOnBirth();
    LeavePool();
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
    if (awaitingBirth) EndAwaiting();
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

void ParticleSystem::AwaitNextBirth(float frame) {
    if (!restsBetweenBirths || !running || !emission || !loop || !bursts.empty() || ratePerUnit != 0.0f ||
        !particles.Empty())
        return;
    // Not where the next frame of the same length would give birth, which would wake it at once.
    const float speed = std::max(simulationSpeed, 0.0f);
    if (!(owed + rate * frame * speed < 1.0f)) return;
    awaitingBirth = resting = true;
    Walked()[LiveList<ParticleSystem>::LiveSlot()] = 0;
    std::vector<AwaitingBirth>& awaiting = Awaiting();
    awaitingSlot = static_cast<uint32_t>(awaiting.size());
    awaiting.push_back({time, owed, rate, speed, static_cast<float>(maxParticles), this});
}

void ParticleSystem::EndAwaiting() {
    awaitingBirth = false;
    std::vector<AwaitingBirth>& awaiting = Awaiting();
    time = awaiting[awaitingSlot].time, owed = awaiting[awaitingSlot].owed;
    if (awaitingSlot + 1 != awaiting.size()) {
        awaiting[awaitingSlot] = awaiting.back();
        awaiting[awaitingSlot].system->awaitingSlot = awaitingSlot;
    }
    awaiting.pop_back();
}

void ParticleSystem::SettleRest() {
    if (awaitingBirth) Wake();
}

void ParticleSystem::WakeAwaitingBirths(float delta) {
    std::vector<AwaitingBirth>& awaiting = Awaiting();
    for (size_t i = 0; i < awaiting.size();) {
        AwaitingBirth& next = awaiting[i];
        // As RunEmitter counts a stream by time alone, which gives birth once it owes one.
        const float seconds = delta * next.speed;
        if (!(seconds > 0.0f) || std::isinf(seconds)) {
            ++i;
            continue;
        }
        const float to = next.time + seconds;
        const float owed = std::min(next.owed + std::max(next.rate * (to - next.time), 0.0f), next.most);
        if (owed >= 1.0f) {
            // The last takes its place, which is counted in turn.
            next.system->Wake();
        } else {
            next.time = to, next.owed = owed;
            ++i;
        }
    }
}

void ParticleSystem::Reindex() {
    if (!IsActiveAndEnabled()) return;
    SetIndexed(true);
    unindexed = false;
}

void ParticleSystem::MakeAskedPools() {
    // A pool is drawn at its own place among the renderers of its layer and order, that of the newest as it is made.
    // The pools asked for in one step are made in the order in which the systems that asked were, so that those of one
    // effect lie as its own systems did: a fire pillar's licks, and the flames at its foot above them.
    std::vector<Ref<ParticleSystem>> asked = std::exchange(AskedForPools(), {});
    std::ranges::stable_sort(asked, {}, [](const Ref<ParticleSystem>& asking) { return asking.InstanceId(); });
    for (const Ref<ParticleSystem>& asking : asked) {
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
        made.newbornsBySpeed = made.MovesNewbornsBySpeedAlone();
        Pools().emplace_back(&made);
    }
}

ParticleSystem& ParticleSystem::MakeFramePlayer(const ParticleSystem& like, const ParticleSheet& frames) {
    const Ref<SceneObject> object = SceneObject::Create("Particles");
    object->SurviveLoads();
    object->SetLayer(like.Object().GetLayer());
    makingPool = true;
    ParticleSystem& made = *object->Add<ParticleSystem>();
    makingPool = false;
    made.running = made.autoPlay = made.emission = false;
    made.maxParticles = std::numeric_limits<int>::max();
    made.sprite = frames;
    made.fade = 1.0f;
    made.speed = 0.0f;
    made.space = SimulationSpace::World;
    made.material = like.material;
    made.SetSortingLayer(like.SortingLayer());
    made.SetSortingOrder(like.SortingOrder());
    return made;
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
              reinterpret_cast<const char*>(&system->rate), reinterpret_cast<const char*>(&system->drag),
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
        if (list.Empty()) {
            // A stream whose particles live in its pool reads more of itself as it gives birth than as it runs: its
            // material, which its pool must share, its pool, its shape and the ranges that each newborn draws from,
            // and whether its object has children to follow it. A crowd's trails give birth in about every other step,
            // and each of those lines came from memory in turn, one wait after another.
            if (!system.pooled || !system.running) return;
            for (const void* line :
                 {static_cast<const void*>(&system.material), static_cast<const void*>(&system.row),
                  static_cast<const void*>(&system.pool), static_cast<const void*>(&system.orbitStep),
                  static_cast<const void*>(&system.shape.offset), static_cast<const void*>(&system.hop),
                  static_cast<const void*>(&system.Object().ChildList())}) {
                __builtin_prefetch(line);
            }
            return;
        }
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
    // Those resting until a birth that has come due join the walk.
    WakeAwaitingBirths(delta);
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
    // Its place among the live is read only as it comes to rest: it lies on a line of its own, which a stream that
    // runs on reads nothing else of.
    const auto restIfIdle = [&](ParticleSystem& system) {
        if (system.running || !system.particles.Empty() || (system.goesWhenSpent && system.pooledCount == 0)) return;
        system.resting = true;
        Walked()[system.LiveList<ParticleSystem>::LiveSlot()] = 0;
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
        if (system->isPool) {
            system->resting = true;
            Walked()[system->LiveList<ParticleSystem>::LiveSlot()] = 0;
            continue;
        }
        if (!system->IsPlaying()) {
            if (system->goesWhenSpent) system->DestroyObject();
            system->UnindexIfEmpty();
            restIfIdle(*system);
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
            if (system->running && seconds > 0.0f && !std::isinf(seconds)) {
                system->RunEmitter(seconds);
                system->AwaitNextBirth(delta);
            }
        } else {
            system->Simulate(seconds, living);
        }
        system->UnindexIfEmpty();
        restIfIdle(*system);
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
