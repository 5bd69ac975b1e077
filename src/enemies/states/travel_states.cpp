/*
 * Moves an enemy between waiting, roaming, chasing, surrounding and walking home. Idling leads to
 * a chase or attack through the enemy's exit transitions once a target is noticed and can be
 * approached; a chase or surround that loses its target falls back to "GoBack". The roaming kinds
 * share one search for a spot and differ in the direction they feed to SpotAlong. The `alerted`
 * flag on the enemy links the states: it widens the chase and lets a roaming idler look for
 * targets.
 */
#include "enemies/states/travel_states.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_id.h"
#include "enemies/enemy.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"

namespace {

constexpr float homeSightRange = 999, homeRadius = 0.5f;
constexpr float roamSightRange = 30;

void PlayRun(const Enemy& enemy) {
    // An enemy with two facings is given Right whichever way it faces, so no clip for up or down
    // is asked for.
    PlayDirectional(enemy.anim, "Run",
                    enemy.animFacingDirections == 2 ? FacingDirection::Right : enemy.facingDirection);
}

}  // namespace

// -- Idle

void Enemy::IdleState::OnEnter() {
    // An enemy that spawns alerted is alerted at each entry, even with `resetAlert`; for others
    // the flag survives from the last state unless `resetAlert` clears it.
    parent->alerted = parent->spawnAlerted || (parent->alerted && !resetAlert);
    parent->RandomizeFacingDir();
    PlayDirSimple(parent->anim, multiAnimIdle ? "IdleDown" : "Idle");
}

void Enemy::IdleState::Update() {
    // The timer runs on across runs: with an interval of 0.6, an enemy that returns 0.2 after its
    // last look waits another 0.4.
    if (lookTimer.Running()) return;
    lookTimer.Begin(lookInterval);
    if (!HandleTargetAcquisition()) return;
    // Cooldowns are scattered at the first notice alone. An enemy that is already alerted, by a
    // hit for example, keeps the ones it has.
    if (!parent->alerted) parent->RandomizeExtraSkillCDs();
    parent->HandleExitTransitions(true);
}

bool Enemy::IdleState::HandleTargetAcquisition() {
    const TargetInfo& target = parent->UpdateTargetInfo();
    if (!target) return false;
    const Vec2 here = parent->Position();
    // Noticing and approaching are separate tests with different layer masks, so a target can be
    // seen and still be refused as out of reach. An alerted enemy skips the first test but not the
    // second.
    const float range = parent->CurrentAlertRadius();
    // It first sees a target across a pit too.
    const bool noticed =
        parent->alerted || HasLineOfSight(here, target.position, range, ChaosCollisions::layerAllWallAndObst);
    return noticed &&
           CanApproachTarget(here, target.position, range, parent->lineOfSightLayerMask, *parent->traversableNodeMap);
}

void Enemy::IdleRoamState::OnEnter() {
    IdleState::OnEnter();
    // The defaults give a wait between 1 and 2. With no random part, nothing is drawn from the
    // enemy's random numbers.
    const float extra = randomRoamDelay > 0 ? parent->Draws().Range(0.0f, randomRoamDelay) : 0;
    roamTimer.Begin(roamDelay + extra);
}

void Enemy::IdleRoamState::Update() {
    if (parent->alerted) {
        IdleState::Update();
    } else if (roamTimer.Done()) {
        fsm->ChangeState("Roam");
    }
}

void Enemy::WaitState::Update() {
    if (waitTimer.Done()) ExitTransition();
}

// -- Going back and chasing

void Enemy::GoBackState::OnEnter() {
    parent->alerted = false;
    PlayRun(*parent);
    parent->requestPathStopwatchID = noTimer;
}

void Enemy::GoBackState::Update() {
    // When forced, the `&&` stops before UpdateTargetInfo, so targets are not even looked up on
    // the way.
    if (!forceGoBack && parent->UpdateTargetInfo(0, true)) return parent->HandleExitTransitions();
    parent->MoveToTargetOrFollowPath(false, parent->Position(), parent->myOrigin, homeSightRange, homeRadius);
}

void Enemy::ChaseState::OnEnter() {
    chaseRadius = parent->surroundTarget ? parent->surroundRadius : parent->attackRadius;
    // Read before `alerted` is set below. In the other order, an enemy that had just noticed its
    // target would chase as far as maxAlertDistance instead of giving up at escapeRadius.
    goBackRadius = parent->alerted ? parent->maxAlertDistance : parent->escapeRadius;
    PlayRun(*parent);
    parent->requestPathStopwatchID = noTimer;
    parent->alerted = true;
}

void Enemy::ChaseState::Update() {
    const TargetInfo& target = parent->UpdateTargetInfo(goBackRadius);
    if (!target) return parent->ChangeStateOrDefault("GoBack");
    parent->MoveToTargetOrFollowPath(true, parent->Position(), target.position, goBackRadius, chaseRadius);
}

bool Enemy::ChaseState::IsAtTarget() {
    const TargetInfo& target = parent->closestTargetInfo();
    // The order matters: MoveToTarget takes the step while it tests the distance, and the line of
    // sight is checked once the enemy has arrived.
    return target && parent->movement->MoveToTarget(target.position, chaseRadius) && parent->HasTargetInfoLOS();
}

// -- Roaming

void Enemy::RoamState::OnEnter() {
    const Vec2 here = parent->Position();
    // `roaming` starts false in each run and ends the search as soon as a spot passes.
    for (int attempt = 1; attempt <= maxRetries && !*roaming; ++attempt) {
        newPosition = GetNewPosition();
        // Early tries refuse spots nearer than half the distance, 3 for a roam of 6, as when a
        // wall cuts the cast short. The last try takes a near spot too, if it can be approached.
        const bool worthIt = attempt == maxRetries || Distance(newPosition, here) >= roamDistance / 2;
        *roaming =
            worthIt && CanApproachTarget(here, newPosition, roamSightRange, losLayerMask, *parent->traversableNodeMap);
    }
    // Without a spot neither the timer nor the clip starts, and the first update leaves the state.
    if (!*roaming) return;
    giveUpTimer.Begin(maxTime);
    PlayDirectional(parent->anim, updateFacingDirection ? animName + EnumName(parent->facingDirection) : animName);
}

void Enemy::RoamState::Update() {
    if (!*roaming || giveUpTimer.Done()) return ExitTransition();
    // A spot at the full distance must not be out of sight by a rounding error.
    const float sightRange = roamDistance + approachRadius;
    if (parent->MoveToTargetOrFollowPath(false, parent->Position(), newPosition, sightRange, approachRadius, animName,
                                         updateFacingDirection)) {
        *roaming = false;
    }
}

// SpotAlong normalizes the draw, so its length has no effect on how far the enemy goes.
Vec2 Enemy::RoamState::GetNewPosition() { return SpotAlong(parent->Draws().InsideUnitCircle()); }

Vec2 Enemy::RoamState::SpotAlong(Vec2 direction) const {
    return SpaceQueries::GetCirclecastVector(parent->Position(), castRadius, direction.Normalized(), roamDistance,
                                             losLayerMask);
}

Enemy::RepositionState::RepositionState(std::string stateName, FSM* parentFSM, Enemy* owner)
    : RoamState(std::move(stateName), parentFSM, owner) {
    roamDistance = 5;
}

void Enemy::RepositionState::OnEnter() {
    constexpr float forwardShare = 0.75f;
    const TargetInfo& target = parent->UpdateTargetInfo();
    // Skipping the search leaves `roaming` false, so the state ends at its first update.
    if (!target) return;
    const Vec2 forward = (target.position - parent->Position()).Normalized();
    moveVec = forward * forwardShare;
    perpendVec = forward.Perpendicular();
    RoamState::OnEnter();
}

Vec2 Enemy::RepositionState::GetNewPosition() {
    // The sideways part of -1 to 1 against 0.75 forward turns the path by up to about 53 degrees
    // to either side, so it never leads away from where the target stood on entry.
    return SpotAlong(moveVec + perpendVec * parent->Draws().Range(-1.0f, 1.0f));
}

Enemy::FleeState::FleeState(std::string stateName, FSM* parentFSM, Enemy* owner)
    : RoamState(std::move(stateName), parentFSM, owner) {
    roamDistance = 3;
}

void Enemy::FleeState::OnEnter() {
    const TargetInfo& target = parent->UpdateTargetInfo();
    if (!target) return;
    fleeVector = (parent->Position() - target.position).Normalized();
    RoamState::OnEnter();
    // The modifier took its value when the state was built, so a `moveSpeedIncrease` set later
    // takes effect through this line.
    moveSpeedMod->modValue = moveSpeedIncrease;
    if (parent->movement) parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
}

void Enemy::FleeState::OnExit() {
    parent->FaceCurrentTarget(4);
    if (parent->movement) parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod);
}

Vec2 Enemy::FleeState::GetNewPosition() {
    constexpr float scatter = 0.75f;
    // The scatter is shorter than the unit vector it is added to, so it bends the path by less
    // than 49 degrees and the enemy still runs away.
    return SpotAlong(fleeVector + parent->Draws().Direction() * scatter);
}

// -- Surrounding

void Enemy::SurroundState::OnEnter() {
    parent->GetSurroundPoint();
    PlayRun(*parent);
}

void Enemy::SurroundState::Update() {
    const TargetInfo& target = parent->UpdateTargetInfo(parent->escapeRadius);
    if (!target) return parent->ChangeStateOrDefault("GoBack");
    if (!parent->HasTargetInfoLOS()) return fsm->ChangeState("Chase");
    // `target` is a reference, so its position is copied here to be compared after the place has
    // been asked for.
    const Vec2 seenFrom = parent->Position(), seenAt = target.position;

    parent->PlayAnimOnFaceDirChange("Run", target.position, parent->animFacingDirections);
    parent->GetSurroundPoint();
    // The line just found clear is clear still while neither end has moved.
    const bool inSight = (parent->Position() == seenFrom && target.position == seenAt) || parent->HasTargetInfoLOS();
    // A skill that has been started ends the update; going on could change the state a second
    // time.
    if (parent->HandleExtraSkills(inSight)) return;
    // In reach, it attacks at once, even if it has not got to its own place.
    target.distance <= parent->attackRadius ? fsm->ChangeState("Attack") : CloseIn();
}

void Enemy::SurroundState::CloseIn() {
    const Vec2 offset = parent->currentSurroundPoint;
    // The stored point is an offset from the target, and its direction alone counts. With offset
    // (3, 4), attackRadius 2 and the target at (10, 10), the place is (11.2, 11.6).
    const Vec2 place = parent->closestTargetInfo().position + offset.Normalized() * parent->attackRadius;
    // A zero offset means that no place is held: the enemy then stands still, and goes back to
    // chasing when the target gets too far off.
    if (offset != Vec2::Zero && parent->movement->MoveToTarget(place)) {
        fsm->ChangeState("Attack");
    } else if (Distance(place, parent->Position()) > parent->surroundRadius) {
        fsm->ChangeState("Chase");
    }
}

// An attack keeps the place until it ends.
void Enemy::SurroundState::OnExit() {
    // Any state with "Attack" in its name keeps the place. AttackState::OnExit gives it back
    // later, so another state named so has to do the same.
    if (!Contains(fsm->NextStateName(), "Attack")) parent->ReleaseSurroundPoint();
}
