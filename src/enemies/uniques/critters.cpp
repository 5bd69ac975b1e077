#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "attacks/hit_box_kinds.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/fall.h"
#include "core/motion/movement.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/sorting.h"
#include "game/roster.h"

// Harmless things that share the halls: rats and doves. Neither fights; a step or any enemy's touch kills them, and
// neither counts among the floor's living enemies.

namespace {

constexpr std::string_view stepTriggerName = "StepTrigger";

// A player's feet, or any part of an enemy but another critter's own trigger and a shot, even one that an enemy holds.
bool Treads(const Collider& other) {
    if (Contains(other.Name(), "FloorContact") && other.Tag() == "Player") return true;
    if (other.Name() == stepTriggerName || other.GetInParents<Projectile>()) return false;
    return other.Tag() == "Enemy" || other.GetInParents<Enemy>();
}

// As no shot treads, a critter's colliders seek every kind but the shots' parts: the shots that fly over it are paired
// with it only where they seek it themselves, as one that strikes it does. A collider switched on again seeks
// everything until it is told so again.
void SeekTreaders(const Enemy& critter) {
    for (const Ref<Collider>& collider : critter.GetAllInChildren<Collider>())
        ColliderKinds::Seek(*collider, ColliderKinds::all & ~ShotParts());
}

void TakeStep(Health& health) {
    AttackInfo step;
    step.damage = 1;
    step.skillID = "Step";
    health.TakeDamage(step, nullptr);
}

// Towards a free spot nearby, a little off.
Vec2 RandomScurry(Enemy& critter) {
    Rng& draws = critter.Draws();
    const Vec2 spot = Entity::GetAvailableNearbyLocation(critter.Position(), &draws, true);
    Vec2 direction = (spot - critter.Position()).Normalized();
    direction.x += draws.Range(-0.2f, 0.2f);
    direction.y += draws.Range(-0.2f, 0.2f);
    return direction;
}

}  // namespace

// Pecks about, hops now and then, and takes wing when anyone comes near.
class Dove : public Enemy {
public:
    class DoveIdleState;
    class DoveRoamState;
    class DoveFlyState;

    static const ::Template* Template() { return ::Template::Find("Enemies/Dove"); }

    void Bind(Fields& f) override {
        Enemy::Bind(f);
        f("disableRoam", disableRoam)("disableRandomTurn", disableRandomTurn);
    }
    void Awake() override {
        disablePreventFallCollider = true;
        needsNetProxy = false;  // Each device has doves of its own.
        Enemy::Awake();
        FaceDirection(FacingDirection::Right);
    }
    void InitComponents() override {
        Entity::InitComponents();
        spriteSorter = GetInChildren<SortSpriteLayer>();
    }
    void Start() override {
        Enemy::Start();
        std::erase(Roster::enemies, &Object());
        SeekTreaders(*this);
    }
    void OnTriggerEnter(Collider& other) override {
        if (!health || !Treads(other)) return;
        Wake();
        TakeStep(*health);
    }
    void OnMoved() override { Wake(); }

    Vec2 GetRandomMoveVector() {
        const Vec2 direction = RandomScurry(*this);
        FaceTarget(Position() + direction, 4);
        return direction;
    }
    void FaceDirection(FacingDirection direction) {
        facingDirection = direction;
        isFacingRight = direction != FacingDirection::Left;
        SetXScale();
    }

    float turnCooldown = 1;
    float hopCooldown = 3;
    int turnStopwatchID = noTimer;
    int hopStopwatchID = noTimer;
    bool disableRoam = false;
    bool disableRandomTurn = false;
    int hopCounter = 0;
    bool watchesRest = false;  // Whether its watch over pits or its sprite's sorting may rest with it.
    Ref<SortSpriteLayer> spriteSorter;

    // Pecking where it stands, with its next turn and hop a while off and no one near, it rests: its own updates
    // would only find that nothing is due. It wakes after the physics step in which either timer runs out, before
    // the updates that would have acted, as anyone comes within a few steps of fleeing distance, as it is moved,
    // trodden on or its machine is changed from outside, and then checks for itself as before. Its sprite's sorting
    // rests with it, and on firm ground its watch over pits, until it wakes or moves or the pits change.
    void RestTillDue();
    // The timers run out only in a physics step, so only after one are they read.
    static void WakeThoseDue(bool afterStep);
    static void ForgetResting() { resting.clear(); }

protected:
    void InitAudio() override {}
    void InitFSM() override;
    void OnDestroy() override {
        std::erase_if(resting, [this](const Resting& rest) { return rest.dove == this; });
        Enemy::OnDestroy();
    }

private:
    // What the watch over a resting dove reads, apart from the first lines of the dove and its machine.
    struct Resting {
        Dove* dove;
        const ObjectList* group;  // whose coming near wakes it
        // Its machine and idle state, kept here as the dove's own links lie far out on lines of their own, which the
        // watch would otherwise wait for at every dove.
        FSM* machine;
        const IState* idle;
        Vec2 at;  // where it stands; moved, it wakes at once
        // When the first of the timers that it waits for ends, which the watch tells from the clock alone, where it
        // asked the timers' table of each timer, a cold line for each; and the table's losses when it began to rest.
        float due;
        uint64_t lostTimers;
        uint64_t pits;  // the pits' changes when it began to rest
    };
    void Wake() {
        Rouse();
        WakeWatches();
    }
    // What rests with it: its watch over pits and its sprite's sorting, which would only find again what they found.
    // Nothing else lets them rest, so once woken they are passed over: a dove that hops is moved at every step, and
    // each move read both, each on a cold line of its own, to find them awake.
    void WakeWatches() {
        if (!std::exchange(watchesRest, false)) return;
        if (fall) fall->Rouse();
        if (spriteSorter) spriteSorter->Rouse();
    }
    bool MachineChanged() const { return fsm->Current() != idleState || fsm->ChangeQueued() || dotsHeld; }
    // Its damage over time rouses it as it takes hold, so at rest only its machine is read.
    static bool MachineLeft(const FSM& machine, const IState* idle) {
        return machine.Current() != idle || machine.ChangeQueued();
    }
    // Whether the watch over it finds it due to wake, and wakes it then. Worked out in the watch's loop, where a call
    // for each dove cost a third of the watch.
    struct Now {
        bool afterStep;
        bool machinesStood;   // no machine watched has changed since the last watch
        float time;           // the timers' clock
        uint64_t lost, pits;  // the timers' losses and the pits' changes
    };
    [[gnu::always_inline]] static bool WakesIfDue(const Resting& rest, const Now& now, std::span<const Vec2> allies);
    // What the watch reads of it, asked for ahead of that: the first lines of the dove, which holds whether it still
    // rests, and of its machine, which holds its state and whether a change waits.
    static void AskAheadForWatch(const Resting& rest, bool machinesStood) {
        __builtin_prefetch(rest.dove);
        if (!machinesStood) __builtin_prefetch(rest.machine);
    }

    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr float fleeDistance = 4.5f;
    // How far beyond fleeing distance anyone near wakes a resting dove: further than anyone moves between its checks.
    static constexpr float wakeReach = fleeDistance + 3;
    // Whether either is within wakeReach of the other, by the square of their distance: a rounded root is below the
    // reach exactly where the square is below its square, which is itself exact, and no root is taken.
    static bool Near(Vec2 a, Vec2 b) {
        static_assert(wakeReach * wakeReach == 56.25f);
        return (a - b).LengthSquared() < wakeReach * wakeReach;
    }
    const IState* idleState = nullptr;
    static inline std::vector<Resting> resting;
    // The count of the watched machines' changes when the watch last read them. A resting dove's machine is watched,
    // so while the count stands, none of them has left its idle state or had a change queued.
    static inline uint64_t machinesRead = 0;
};

REGISTER_ENEMY(Dove);

class Dove::DoveIdleState : public State<Dove> {
public:
    using State::State;

    void OnEnter() override { PlayDirSimple(parent->anim, "Idle"); }
    void Update() override {
        const ObjectList* group = parent->targetGroup ? parent->targetGroup : &Roster::allies;
        const TargetFilter filter{.excludeTarget = &parent->Object()};
        if (const TargetInfo near = GetClosestTarget(*group, parent->Position(), fleeDistance, filter)) {
            parent->SetClosestTargetInfo(near);
            return fsm->ChangeState("Fly");
        }
        if (!parent->disableRoam && TimerService::Check(parent->hopStopwatchID) && parent->Draws().Value() <= 0.25f) {
            parent->hopCounter = parent->Draws().Range(1, 4);
            parent->movement->moveVector = parent->GetRandomMoveVector();
            parent->FaceTarget(parent->Position() + parent->movement->moveVector, 2);
            return fsm->ChangeState("Roam");
        }
        if (!parent->disableRandomTurn && TimerService::Check(parent->turnStopwatchID)) {
            parent->turnStopwatchID = TimerService::Begin(parent->turnCooldown);
            if (parent->Draws().Value() <= 0.2f)
                parent->FaceDirection(parent->isFacingRight ? FacingDirection::Left : FacingDirection::Right);
        }
        parent->RestTillDue();
    }
};

// One hop of a series, as long as a play of its clip.
class Dove::DoveRoamState : public State<Dove> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirSimple(parent->anim, "Hop");
        PlayDirectional(parent->anim, "Hop", 0);
    }
    void Update() override {
        if (std::exchange(run->firstFrame, false)) return;
        if (!AnimPlayed(parent->anim)) return parent->movement->MoveToMoveVector();
        if (--parent->hopCounter > 0) return fsm->ChangeState(name, true);
        parent->hopStopwatchID = TimerService::Begin(parent->hopCooldown);
        fsm->ChangeState("Idle");
    }
    void OnExit() override { parent->movement->EndMovement(); }

    // What each run of it begins without.
    struct Run {
        bool firstFrame = true;
    };
    Fresh<Run> run{*this};
};

// Away from whoever came near, over everything, until it is out of sight.
class Dove::DoveFlyState : public State<Dove> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirSimple(parent->anim, "Fly");
        if (parent->spriteSorter) parent->spriteSorter->SetEnabled(false);
        if (parent->spriteRenderer) {
            parent->spriteRenderer->SetSortingLayer("OverlayDoodad");
            parent->spriteRenderer->SetSortingOrder(10);
        }
        const TargetInfo& target = parent->closestTargetInfo();
        float across = parent->Draws().Value() > 0.5f ? -1.0f : 1.0f,
              up = parent->Draws().Value() > 0.5f ? -1.0f : 1.0f;
        if (target) {
            up = parent->Position().y < target.position.y ? -1.0f : 1.0f;
            across = parent->Position().x < target.position.x ? -1.0f : 1.0f;
        }
        parent->movement->moveVector = {across * parent->Draws().Range(0.75f, 1.0f),
                                        up * parent->Draws().Range(0.25f, 0.66f)};
        parent->movement->moveSpeedStat.AddMod(flyMoveSpeedMod);
        parent->FaceTarget(parent->Position() + parent->movement->moveVector, 2);
        flyTimer.Begin(maxFlyTime);
    }
    void Update() override {
        constexpr float outOfSight = 18;
        const TargetInfo& target = parent->closestTargetInfo();
        float distance = outOfSight;
        if (target) {
            const Vec2 from = target.gameObject ? target.gameObject->Position() : target.position;
            distance = Distance(from, parent->Position());
        }
        if (flyTimer.Running() && distance < outOfSight) return parent->movement->MoveToMoveVector();
        parent->DestroyObject();
    }
    void OnExit() override { parent->movement->moveSpeedStat.RemoveMod(flyMoveSpeedMod); }

    NumVarStatMod flyMoveSpeedMod{"FlyMoveSpeed", parent->Draws().Range(0.6f, 1.4f), 10,
                                  VarStatModType::Multiplicative};
    StateTimer flyTimer{*this};
    float maxFlyTime = 6;
};

void Dove::InitFSM() {
    AddState<DoveRoamState>("Roam");
    idleState = &AddState<DoveIdleState>("Idle");
    AddState<DoveFlyState>("Fly");
    // Rather than fall into a pit, it flies off.
    AddState<DoveFlyState>("Fall");
    AddState<EnemyDeadState>("Dead");
    fsm->ChangeState(fsm->defaultStateName);
}

void Dove::RestTillDue() {
    // One that another device steers keeps to its own updates.
    if (fsm->FollowsHost() || netController || MachineChanged()) return;
    if ((!disableRoam && TimerService::Check(hopStopwatchID)) ||
        (!disableRandomTurn && TimerService::Check(turnStopwatchID)))
        return;
    const int hop = disableRoam ? noTimer : hopStopwatchID, turn = disableRandomTurn ? noTimer : turnStopwatchID;
    // Both run, and only a plain timer's end is known.
    const float hopEnd = hop == noTimer ? infinity : TimerService::PlainEnd(hop),
                turnEnd = turn == noTimer ? infinity : TimerService::PlainEnd(turn);
    if ((hop != noTimer && hopEnd == infinity) || (turn != noTimer && turnEnd == infinity)) return;
    const ObjectList& group = targetGroup ? *targetGroup : Roster::allies;
    const Vec2 at = Position();
    for (const Ref<SceneObject>& other : group) {
        if (other && Near(other->Position(), at)) return;
    }
    WatchObject();
    RestUntilRoused();
    if (!IsResting()) return;
    resting.push_back({this, &group, fsm.get(), idleState, at, std::min(hopEnd, turnEnd), TimerService::Lost(),
                       Physics::Changes(ChaosCollisions::layerPit)});
    fsm->SetWatched(true);
    if (fall && fall->StandsFirm()) fall->RestUntilRoused();
    if (spriteSorter) spriteSorter->RestUntilRoused();
    watchesRest = true;
}

// At a frame's start and after each physics step, in which the timers advance, before the updates that would have
// acted.
void Dove::WakeThoseDue(bool afterStep) {
    if (resting.empty()) return;
    // The players' places, read once for all.
    static std::vector<Vec2> allies;
    allies.clear();
    for (const Ref<SceneObject>& ally : Roster::allies) {
        if (ally) allies.push_back(ally->Position());
    }
    // Read once, before any is woken: a change made while the watch goes has the next one read every machine.
    const uint64_t machineChanges = FSM::WatchedChanges();
    const Now now{afterStep, machineChanges == machinesRead, TimerService::Now(), TimerService::Lost(),
                  Physics::Changes(ChaosCollisions::layerPit)};
    machinesRead = machineChanges;
    // The doves lie all over memory: each watch asks for what one further on reads, so that the waits overlap. Those
    // woken leave in order. Waking only rouses components, which neither adds to the list nor takes from it, so it
    // is walked where it lies.
    constexpr size_t doveAhead = 12;
    Resting* const rests = resting.data();
    const size_t count = resting.size();
    const std::span<const Vec2> near(allies);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i + doveAhead < count) AskAheadForWatch(rests[i + doveAhead], now.machinesStood);
        if (WakesIfDue(rests[i], now, near)) continue;
        // Most stay where they lie.
        if (kept != i) rests[kept] = rests[i];
        ++kept;
    }
    resting.resize(kept);
}

bool Dove::WakesIfDue(const Resting& rest, const Now& now, std::span<const Vec2> allies) {
    Dove& dove = *rest.dove;
    // Woken by another, it still stands there, but no longer under this watch.
    if (!dove.IsResting()) {
        rest.machine->SetWatched(false);
        dove.WakeWatches();
        return true;
    }
    // A timer ends only as the clock reaches its end, or as the table loses it: as Check would find.
    bool due = (now.afterStep && (!(rest.due > now.time) || rest.lostTimers != now.lost)) || rest.pits != now.pits ||
               (!now.machinesStood && MachineLeft(*rest.machine, rest.idle));
    if (!due && rest.group == &Roster::allies)
        due = std::ranges::any_of(allies, [&rest](Vec2 place) { return Near(place, rest.at); });
    if (!due && rest.group != &Roster::allies) {
        for (const Ref<SceneObject>& other : *rest.group) due = due || (other && Near(other->Position(), rest.at));
    }
    if (due) {
        rest.machine->SetWatched(false);
        dove.Wake();
    }
    return due;
}

namespace {

void WakeDoves() { Dove::WakeThoseDue(false); }
void WakeDovesAfterStep() { Dove::WakeThoseDue(true); }
ENGINE_HOOK(Phase::Input, 950, WakeDoves);
ENGINE_HOOK(Phase::Physics, 50, WakeDovesAfterStep);
void ForgetRestingDoves() { Dove::ForgetResting(); }
ENGINE_HOOK(Phase::Reset, 0, ForgetRestingDoves);

}  // namespace

// Scurries one way and another, turning from walls.
class Rat : public Enemy {
public:
    class RatRoamState;

    void Awake() override {
        Enemy::Awake();
        health->SetInvulnerabilityDuration(0.25f, false);
    }
    void Start() override {
        Enemy::Start();
        LeaveEnemyList(Object());
        SeekTreaders(*this);
    }
    void OnTriggerEnter(Collider& other) override {
        if (health && Treads(other)) TakeStep(*health);
    }

protected:
    void InitAudio() override {
        minPitch = 0.8f;
        maxPitch = 1.1f;
    }
    void InitFSM() override;
};

REGISTER_ENEMY(Rat);

class Rat::RatRoamState : public State<Rat> {
public:
    RatRoamState(std::string stateName, FSM* parentFSM, Rat* owner) : State(std::move(stateName), parentFSM, owner) {
        fsm->defaultStateName = name;
    }

    void OnEnter() override { PickRun(); }
    void Update() override {
        if (roamTimer.Done()) PickAnotherRun();
        if (obstructionTimer.Done()) {
            obstructionTimer.Begin(obstructionCheckTime);
            if (Entity::IsPathObstructed(parent->Position(), moveVector, 0.5f)) PickAnotherRun();
        }
        parent->movement->moveVector = moveVector;
        parent->movement->MoveToMoveVector();
    }
    void OnExit() override { parent->movement->EndMovement(); }

    StateTimer roamTimer{*this};
    float roamMinTime = 0.5f, roamMaxTime = 5;
    float obstructionCheckTime = 0.2f;
    StateTimer obstructionTimer{*this};
    Vec2 moveVector;

private:
    // With a proxy, each run is the state begun again, which gives the guest's copy the seed to draw it from; the copy
    // keeps to the host's runs, and would otherwise turn at a wall that the host's did not touch and draw ahead for
    // good.
    void PickAnotherRun() {
        if (fsm->isNetEnemy) return;
        if (parent->netController) return fsm->ChangeState(name, true);
        PickRun();
    }
    void PickRun() {
        roamTimer.Begin(parent->Draws().Range(roamMinTime, roamMaxTime));
        moveVector = RandomScurry(*parent);
        parent->FaceTarget(parent->Position() + moveVector, 4);
        PlayDirSimple(parent->anim, "Run" + EnumName(parent->facingDirection));
    }
};

void Rat::InitFSM() {
    AddState<RatRoamState>("Roam");
    AddState<EnemyDeadState>("Dead");
    AddState<EnemyFallState>("Fall");
    fsm->ChangeState("Roam");
}
