/*
 * Runs the common life of a seeker through a state machine of Idle, Fall and Dead. Idle waits for
 * the throw to land, trails a leader until prey is in reach, then hunts that one target. Finding
 * prey also sets the flag that lets FixedUpdate work the hit box. A hit, a spent timer, lost prey
 * or a finished fall leads to Dead, whose entry calls OnDead. Seekers of one cluster share a list
 * in targetDict, through which they leave each other's prey alone.
 */
#include "areaeffects/seekers/seeker.h"

#include "areaeffects/summon_bars.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/global_stats.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"

REGISTER_COMPONENT(Seeker);

void Seeker::Bind(Fields& f) {
    Entity::Bind(f);
    f("followDistance", followDistance)("homingRadius", homingRadius);
    f("startingHealth", startingHealth)("splitTargets", splitTargets);
    // Its clips call this as it rolls along.
    f.Method("PlaySeekerAudio", this, &Seeker::PlaySeekerAudio);
}

void Seeker::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
    thrownItem = Get<ThrownItem>();
    facingDirection = FacingDirection::Neutral;
    // The call is virtual and comes from Awake, so a kind can override InitFSM to supply its own
    // states.
    InitFSM();
}

void Seeker::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<SeekerIdleState>("Idle", this);
    fsm->AddState<SeekerFallState>("Fall", this);
    fsm->AddState<SeekerDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void Seeker::SetClusterID(std::string id) {
    clusterID = std::move(id);
    // Keeps the list if the cluster already has one, so a late member doesn't wipe the claims of
    // the others.
    targetDict.try_emplace(clusterID);
}

void Seeker::SetTransforms(SceneObject* parent, SceneObject* follow, const ObjectList* excludeList) {
    parentObject = parentTrans = parent;
    followTrans = follow;
    if (!excludeList) return;
    ObjectList& claimed = ClaimedTargets();
    // Adds to the cluster's shared list rather than replacing it, so the exclusions hold for its
    // other members too.
    claimed.insert(claimed.end(), excludeList->begin(), excludeList->end());
    RemoveNullValues(claimed);
}

void Seeker::SetThrowPosition(Vec2 point) { thrownItem->targetPosition = point; }

Ref<SceneObject> Seeker::FollowTransform() const {
    // With neither a leader nor an owner it follows itself. The distance is then zero, so Trail
    // leaves it where it is.
    return followTrans ? followTrans : parentTrans ? parentTrans : Ref(&Object());
}

void Seeker::Start() {
    Entity::Start();
    SetSummonHealth(*health, startingHealth);
    // HandleCollision is virtual, so this pointer to the base method still reaches the override of
    // each kind.
    attack->entityCollisionEventHandlers.Add(this, &Seeker::HandleCollision);
    atkCollider = attack->collider;
    SetAttackCollider(false);
    JoinSide();
}

void Seeker::JoinSide() {
    hurtBoxTransform->SetName(std::string(isEnemy ? GameNumbers::enemyHBStr : GameNumbers::allyHBStr));
    hurtBoxTransform->SetLayer(isEnemy ? "Enemy" : "Player");
    floorContact->SetName(std::string(isEnemy ? GameNumbers::enemyFCStr : GameNumbers::allyFCStr));
    targetList = isEnemy ? &Roster::allies : &Roster::enemies;
    if (!isEnemy) {
        healthBar = ShowSummonHealth(Object(), *health);
        durationBar = ShowSummonTime(Object(), durationStopwatch.ID());
        return;
    }
    // These replace the values that Bind exposes, for enemies only. With splitTargets off they
    // claim nothing, so several may hunt the same target.
    splitTargets = false;
    followDistance = 5;
    homingRadius = 10;
    health->healthStat.AddMod(EnemyGlobalStatManager::healthMod);
    movement->moveSpeedStat.AddMod({"EnemySeeker", -0.6f, 10, VarStatModType::Multiplicative});
    Globals::SetOutlineColor(spriteRenderer, outlineColor);
}

// While it hunts, its hit box blinks off for one step in every quarter second.
void Seeker::FixedUpdate() {
    Entity::FixedUpdate();
    // Only switching on starts the stopwatch. The box stays on for 0.25 seconds, the next step
    // turns it off, and the step after that, finding no stopwatch running, turns it on again.
    if (!atkColActivated || atkStopwatch.IsRunning()) return;
    SetAttackCollider(!atkColEnabled);
    if (atkColEnabled) atkStopwatch.SetIsRunning(true);
}

void Seeker::SetAttackCollider(bool enabled) {
    atkColEnabled = enabled;
    atkCollider->SetEnabled(enabled);
}

void Seeker::HandleCollision(Entity*) { fsm->ChangeState("Dead"); }

void Seeker::Reset() {
    fsm->ChangeState(fsm->defaultStateName, true);
    SetAttackCollider(false);
    // Without this FixedUpdate would switch the hit box on again while it trails. LookForTarget
    // sets it once there is new prey.
    atkColActivated = false;
}

void Seeker::OnDead() {
    attack->entityCollisionEventHandlers.Remove(this, &Seeker::HandleCollision);
    // Listeners are told before the object is destroyed, so they can still read the seeker they
    // are handed. Overrides call this method last for the same reason.
    onDeadEventHandlers(*this);
    DestroyObject();
}

// -- States

void Seeker::SeekerIdleState::OnEnter() {
    homing = false;
    // Stays on while trailing and comes off in LookForTarget, so the hunt runs at the seeker's own
    // speed.
    parent->movement->moveSpeedStat.AddMod(followMod);
    // Seekers whose cluster has no list yet are gathered under one common id, and so share their
    // claims.
    if (!targetDict.contains(parent->clusterID)) parent->SetClusterID("Empty");
}

void Seeker::SeekerIdleState::Update() {
    if (!parent->thrownItem->throwComplete) return;
    // Done once, on the first update after the throw lands; in flight these colliders are not
    // switched on here.
    if (!std::exchange(collidersEnabled, true)) {
        parent->hurtBoxCollider->SetEnabled(true);
        parent->floorCollider->SetEnabled(true);
    }
    if (!parent->durationStopwatch.IsRunning()) return fsm->ChangeState("Dead");

    if (!homing) LookForTarget();
    if (!homing) return Trail();
    // Once homing it never picks a second target: if its prey is gone, it dies.
    targetInfo.gameObject ? MoveToward(*targetInfo.gameObject) : fsm->ChangeState("Dead");
}

// Takes the closest target in sight that is neither claimed nor the owner. If two seekers of a
// cluster stand by the same two foes, the first claims the nearer, and the second finds it
// excluded and takes the other.
void Seeker::SeekerIdleState::LookForTarget() {
    ObjectList& claimed = parent->ClaimedTargets();
    targetInfo = GetClosestTarget(*parent->targetList, parent->Position(), parent->homingRadius,
                                  {.excludeList = &claimed,
                                   .excludeTarget = parent->parentObject,
                                   .requireLOS = true,
                                   .LOSLayerMask = parent->lineOfSightLayerMask});
    if (!targetInfo) return;
    homing = parent->atkColActivated = true;
    parent->movement->moveSpeedStat.RemoveMod(followMod);
    parent->animSpeedHandler->Modify(animSpeedMod, true);
    if (parent->splitTargets) AddUnique(claimed, targetInfo.gameObject);
}

void Seeker::SeekerIdleState::Trail() {
    const SceneObject& leader = *parent->FollowTransform();
    // With a followDistance of 3, a leader 4 away is followed and one 2 away is not, which keeps
    // the seeker from crowding it.
    if (Distance(parent->Position(), leader.Position()) > parent->followDistance) MoveToward(leader);
}

void Seeker::SeekerIdleState::MoveToward(const SceneObject& destination) {
    // Must come first, as the heading below is read from the moveVector that this call works with.
    parent->movement->MoveToTarget(&destination);
    const FacingDirection heading = Geometry::GetPrimaryDirection(parent->movement->moveVector);
    // The clip is started only when the heading changes, since starting it on each update would
    // hold it at its first frames. A neutral heading keeps the last one.
    if (heading == currentDirection || heading == FacingDirection::Neutral) return;
    parent->facingDirection = currentDirection = heading;
    PlayDirectional(parent->anim, "Roll", heading);
}

void Seeker::SeekerIdleState::OnExit() {
    ObjectList& claimed = parent->ClaimedTargets();
    // Gives up the claim, so that others of the cluster may hunt this target.
    RemoveFirst(claimed, targetInfo.gameObject);
    RemoveNullValues(claimed);
}

void Seeker::SeekerFallState::Update() {
    FallState::Update();
    if (FinishedFalling()) fsm->ChangeState("Dead");
}
