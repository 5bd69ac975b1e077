/*
 * Flies a serpent whose head is steered by a state machine and whose segments replay the head's
 * path. Idle follows and circles followTrans while it looks for targets, Attack chases one and
 * flies on through it, and Dead bursts the whole body. Both living states steer through
 * MoveToVector in FixedUpdate; LateUpdate then checks the lifetime and lays the segments along the
 * recorded path. Initialize must come before Start, which sizes the body.
 */
#include "areaeffects/water/aqua_dragon.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* AquaDragon::Template() { return ::Template::Find("AreaEffects/AquaDragon"); }

REGISTER_COMPONENT(AquaDragon);

// -- States

class AquaDragon::IdleState : public State<AquaDragon> {
public:
    using State::State;

    void FixedUpdate() override {
        // Looks for a target once each quarter second rather than at each step.
        if (!targetStopwatch.IsRunning()) {
            targetStopwatch.SetIsRunning(true);
            if (parent->UpdateTargetInfo()) return fsm->ChangeState("Attack");
        }
        if (!parent->followTrans) return;
        const Vec2 followVector = parent->followTrans->Position() - parent->Position();
        const float sqDistToParent = followVector.LengthSquared();
        const Vec2 toward = followVector.Normalized();
        // A quarter turn from the line to the followed object: toward (1, 0) gives (0, 1).
        const Vec2 tangent{-toward.y, toward.x};
        Vec2 steer = toward;
        if (isOrbiting) {
            // Leaving takes a greater distance than entering, so it does not flicker at the edge.
            // With an orbitRadius of 3 the squared limits are 9 and 49: at distance 5, squared 25,
            // an orbiting dragon goes on orbiting and an approaching one goes on approaching.
            if (sqDistToParent >= sqExitRadius) {
                isOrbiting = false;
                parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod);
                return parent->SetTargetVector(toward);
            }
            steer = tangent;
        } else if (sqDistToParent < sqStartRadius) {
            isOrbiting = true;
            parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
            return parent->SetTargetVector(tangent);
        }
        parent->MoveToVector(steer);
    }

    // Attack can begin in mid-orbit, and without this the speed override would stay on the stat.
    void OnExit() override { parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod); }

private:
    // Worked out once, when the state is built; a later change of orbitRadius does not reach it.
    float sqStartRadius = parent->orbitRadius * parent->orbitRadius;
    float sqExitRadius = (parent->orbitRadius + 4) * (parent->orbitRadius + 4);
    Stopwatch targetStopwatch{0.25f};
    bool isOrbiting = false;
    NumVarStatMod moveSpeedMod{"OrbitSpeedMod", 12, 10, VarStatModType::Override};
};

class AquaDragon::AttackState : public State<AquaDragon> {
public:
    using State::State;

    void OnEnter() override {
        parent->attack->entityCollisionEventHandlers.Add(this, &AttackState::OnTargetHit);
        parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
    }

    // Just after a hit it holds its course, then it chases the target it has, and only without one
    // does it search. A new target is set through SetTargetVector, so the first turn toward it
    // holds for the retarget time.
    void FixedUpdate() override {
        if (targetStopwatch.IsRunning()) return parent->MoveToVector();
        const TargetInfo& target = parent->closestTargetInfo;
        if (target && target.hurtBoxTransform) return parent->MoveToVector(GetAttackVector());
        if (!parent->UpdateTargetInfo()) return fsm->ChangeState(fsm->defaultStateName);
        parent->SetTargetVector(GetAttackVector());
    }

    void OnExit() override {
        // The handler points at this state, so it is taken off whenever the state is left.
        parent->attack->entityCollisionEventHandlers.Remove(this, &AttackState::OnTargetHit);
        parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod);
    }

private:
    Vec2 GetAttackVector() {
        const TargetInfo& target = parent->closestTargetInfo;
        return attackVector = target.hurtBoxTransform
                                  ? (target.hurtBoxTransform->Position() - parent->Position()).Normalized()
                                  : Vec2::Zero;
    }

    // Through one, it flies on a moment before it turns for the next.
    void OnTargetHit(Entity* entity) {
        // A breakable object does not start the half second of flying on, so the next step may
        // search again at once.
        if (entity && !IsDestructible(*entity)) targetStopwatch.SetIsRunning(true);
        // Forgets the target on each hit, whoever was struck, so that FixedUpdate picks anew
        // instead of turning back to the same one.
        parent->closestTargetInfo = {};
        // Hits can follow quickly; the sound plays at most once in three seconds.
        if (audioStopwatch.IsRunning()) return;
        audioStopwatch.SetIsRunning(true);
        Sounds::PlayAt("AquaWhoosh", parent->Position());
    }

    Stopwatch targetStopwatch{0.5f}, audioStopwatch{3};
    Vec2 attackVector;
    NumVarStatMod moveSpeedMod{"AtkSpeedMod", 12, 10, VarStatModType::Override};
};

class AquaDragon::DeadState : public State<AquaDragon> {
public:
    using State::State;

    void OnEnter() override {
        // The hit boxes go off before the object is destroyed, so the bursting body cannot strike.
        for (const auto& [segment, hitBox] : parent->atkTransArr) {
            if (hitBox) hitBox->SetEnabled(false);
            if (segment)
                EmitEffect("WaterExplosion", {1, segment->Position(), ParticleEffectOverrides::StartColorAlpha0p5});
        }
        EmitEffect("WaterExplosion", {1, parent->Position(), ParticleEffectOverrides::StartColorAlpha0p25});
        parent->DestroyObject();
    }
};

// -- AquaDragon

void AquaDragon::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("spriteTrans", spriteTrans)("atkSegCount", atkSegCount)("lifeTime", lifeTime);
}

void AquaDragon::Awake() {
    rigidbody2D = Get<Body>();
    movement = Get<Movement>();
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<AttackState>("Attack", this);
    fsm->AddState<DeadState>("Dead", this);
    fsm->ChangeState("Idle");
}

void AquaDragon::Initialize(SceneObject* givenFollow, const ObjectList* givenTargets, Vec2 startVector,
                            bool givenArcFlip, bool empowered) {
    followTrans = givenFollow;
    targetGroup = givenTargets;
    arcFlip = givenArcFlip;
    // Counts only before Start. Raised later, atkSegCount would exceed the arrays made there and
    // FollowHead would index past their end.
    if (empowered) atkSegCount += 2;
    currentVector = startVector;
    SetTargetVector(startVector);
    if (spriteTrans) spriteTrans->SetRotation(Geometry::GetRotationQuaternion(startVector));
}

// Fixes a course that MoveToVector prefers over its argument while retargetStopwatch runs.
void AquaDragon::SetTargetVector(Vec2 vector) {
    targetVector = vector;
    retargetStopwatch.SetIsRunning(true);
}

void AquaDragon::Start() {
    // One record more than segments, as each segment lies between two: 5 segments need 6. All
    // begin at the head's place and direction, so lerps are valid before the first shift.
    atkPosAndDirArr.assign(static_cast<size_t>(atkSegCount) + 1, {Position(), currentVector});
    MakeSegments();
    atkStopwatch.SetIsRunning(true);
    // Up to a second of chance keeps dragons made together from all bursting at the same moment.
    lifeStopwatchID = TimerService::Begin(lifeTime + Random::Looks().Range(0.0f, 1.0f));
    Sounds::PlayAt("AquaWhoosh", Position());
}

// Copies of the head's hit box, a level harder, that wake one by one along its path.
void AquaDragon::MakeSegments() {
    for (int i = 0; i < atkSegCount; ++i) {
        const Ref<SceneObject> copy = Clone(attack->Object(), {attack->Position(), Quat::Identity, &Object()});
        copy->SetName(Format("Segment{}", i));
        const auto hitBox = copy->Get<Attack>();
        if (attack->atkInfo) hitBox->SetAttackInfo(*attack->atkInfo, 2);
        // Kinematic, because FollowHead places the segments itself and forces must not move them.
        copy->Add<Body>()->SetKind(Body::Kind::Kinematic);
        // Asleep until FollowHead wakes it, or the whole body would strike from the starting
        // point.
        copy->SetActive(false);
        atkTransArr.emplace_back(copy, hitBox);
    }
}

void AquaDragon::Update() { fsm->Update(); }

void AquaDragon::FixedUpdate() { fsm->FixedUpdate(); }

void AquaDragon::LateUpdate() {
    if (destroyQueued) return;
    if (TimerService::Check(lifeStopwatchID)) {
        destroyQueued = true;
        // Returns before FollowHead, so a dragon that has just burst is not laid out again.
        return fsm->ChangeState("Dead");
    }
    fsm->LateUpdate();
    // Until the first MoveToVector there is no moveVector to face, and the sprite keeps the turn
    // given by Initialize.
    if (moveVecSet && spriteTrans) spriteTrans->SetRotation(Geometry::GetRotationQuaternion(movement->moveVector));
    FollowHead();
}

// The body keeps to the head's path, a recording interval behind for each segment.
void AquaDragon::FollowHead() {
    if (!atkStopwatch.IsRunning()) {
        atkStopwatch.SetIsRunning(true);
        // One segment wakes per interval, from the head backwards, so the body seems to grow out
        // of its start.
        if (atkIndexStart < atkSegCount) {
            if (const Ref<SceneObject>& segment = atkTransArr[static_cast<size_t>(atkIndexStart)].first)
                segment->SetActive(true);
            ++atkIndexStart;
        }
        // Runs from the back, so that each record is copied before it is overwritten: A, B, C
        // become A, A, B, and then the head's place goes in front. From the front, A would fill
        // the whole array.
        for (size_t k = atkPosAndDirArr.size() - 1; k >= 1; --k) atkPosAndDirArr[k] = atkPosAndDirArr[k - 1];
        atkPosAndDirArr[0] = {Position(), movement->moveVector};
    }
    // Restarting the timer together with the shift keeps the motion smooth: a segment that ended
    // at record s at value 1 finds the same record at s + 1 at value 0.
    const float atkLerpValue = Math::Clamp01(atkStopwatch.TimePercentage());
    for (size_t s = 0; s < atkTransArr.size(); ++s) {
        const auto& [segment, hitBox] = atkTransArr[s];
        if (!segment) continue;
        const auto& [fromPos, fromDir] = atkPosAndDirArr[s + 1];
        const auto& [toPos, toDir] = atkPosAndDirArr[s];
        segment->SetPosition(Lerp(fromPos, toPos, atkLerpValue));
        segment->SetRotation(Geometry::GetRotationQuaternion(Lerp(fromDir, toDir, atkLerpValue)));
        // Each segment pushes along its own stretch of the path, not along the head's present
        // direction.
        if (hitBox) hitBox->knockbackOverwriteVector = Lerp(fromDir, toDir, atkLerpValue);
    }
}

void AquaDragon::MoveToVector(std::optional<Vec2> vector) {
    // The share of the turn made in this step: a targetSpeed of 5 at 0.02 seconds gives 0.1. The
    // clamp keeps a long frame from overshooting the aim.
    const float step = Math::Clamp01(targetSpeed * Time::Delta());
    const std::optional<Vec2> aim = retargetStopwatch.IsRunning() ? std::optional(targetVector) : vector;
    if (aim) {
        currentVector = (currentVector + (*aim - currentVector) * step).Normalized();
        arcVector = arcFlip ? Vec2(-currentVector.y, currentVector.x) : Vec2(currentVector.y, -currentVector.x);
    }
    // It swings out to one side and back within each swing, and changes sides between them.
    const float progress = arcStopwatch.TimePercentage();
    // A triangle over the swing: progress 0, 0.25, 0.5, 0.75 and 1 give 0, 0.5, 1, 0.5 and 0. At
    // the peak the sideways part is 0.707 of the forward one, about 35 degrees off course.
    const float arcLerpValue = 1 - std::abs(std::fmod(2 * progress, 2.0f) - 1);
    arcVector = arcVector * Math::Clamp01(arcLerpValue) * 0.707f;
    if (!arcStopwatch.IsRunning()) {
        arcStopwatch.SetIsRunning(true);
        // The swing is at zero when the side changes, so the path does not jump.
        arcFlip = !arcFlip;
    }
    movement->moveVector = (currentVector + arcVector).Normalized();
    movement->MoveToMoveVector();
    attack->knockbackOverwriteVector = movement->moveVector;
    moveVecSet = true;
}

TargetInfo AquaDragon::UpdateTargetInfo() {
    // Leaves closestTargetInfo alone, so a dragon whose followed object has gone can finish its
    // present chase; after that it finds no other and Attack gives way to Idle.
    if (!followTrans || !targetGroup) return {};
    // The search centres on the followed object, not on the dragon, which keeps it from straying
    // from one target to the next. Walls of the given layer hide targets.
    closestTargetInfo = Entity::GetClosestTarget(
        *targetGroup, followTrans->Position(), targetRange,
        {.excludeTarget = &Object(), .requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWall});
    return closestTargetInfo;
}
