/*
 * Moves enemies by four skills: a straight dash, a zigzag, a rush and a lunge. The two dashes and
 * the lunge share DashOverride: Begin puts its values on the enemy's movement, FixedUpdate steps
 * them until DashToTarget reports the end, and End, called from OnExit, takes them off. Update or
 * the wind-up handles the rest of their course. The rush instead raises the walking speed from a
 * routine that runs on after its state has been left, and so cleans up after itself.
 */
#include "enemies/skills/movement_skills.h"
#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/fall.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

struct SkillRules;

namespace {

// Both the size of the spot tested for pits and the distance by which a dash stops short: a clear
// dash with a range of 6 covers 5.75.
constexpr float landingRadius = 0.25f;

void SeeAcrossPitsOnceUnlocked(Enemy::SkillState& dash) {
    dash.playPowerUpAudio = false;
    // Read once, at construction. The mask belongs to the enemy, so the change reaches beyond this
    // skill.
    if (Enemy::CurrentDifficulty() >= dash.requiredDifficultyLevel)
        dash.parent->lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
}

}  // namespace

DashOverride::DashOverride(Enemy& enemy, std::string_view modID, std::string_view skillID)
    : dashSpeedMod(modID, 0, 10, VarStatModType::OverrideWithMods),
      dashDurationMod(modID, 0, 10, VarStatModType::OverrideWithMods),
      airborneStatMod(skillID, true, 5),
      enemy(enemy) {}

// Nothing moves until DashToTarget is called, and the airborne state and floor contact are left to
// the caller. That lets the lunge begin its dash while it still winds up on the ground.
void DashOverride::Begin(Vec2 direction, float speed, float duration) {
    Movement& movement = *enemy.movement;
    dashSpeedMod->modValue = speed;
    dashDurationMod->modValue = duration;
    movement.dashSpeedStat.AddMod(dashSpeedMod);
    movement.dashDurationStat.AddMod(dashDurationMod);
    movement.dashVector = direction;
    movement.dashTimer = duration;
    enemy.TogglePreventFallCollider(false);
}

void DashOverride::SetAirborne(bool status) { enemy.airborneStat.Modify(airborneStatMod, status); }

// OnExit calls this even if OnEnter gave up before Begin, so it can't assume that the modifiers
// were added.
void DashOverride::End() {
    enemy.movement->dashSpeedStat.RemoveMod(dashSpeedMod);
    enemy.movement->dashDurationStat.RemoveMod(dashDurationMod);
    enemy.movement->EndMovement();
    enemy.ToggleFloorContact(true);
    SetAirborne(false);
    enemy.TogglePreventFallCollider(true);
}

void DashOverride::PlayEffects(Vec2 direction) const {
    constexpr int dustCount = 15;
    Sounds::PlayAt("StandardDash", enemy.Position());
    DashAirBurst::Spawn(enemy.HurtBoxPosition(), direction);
    // The dust flies backwards, against the dash.
    PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(dustCount, Geometry::GetRotationAngle(-direction), -1, -1, -1,
                                                          enemy.Position());
}

// -- Dash

Enemy::DashState::DashState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
    : SkillState(std::move(stateName), parentFSM, owner, rules) {
    SeeAcrossPitsOnceUnlocked(*this);
}

bool Enemy::DashState::IsReady() {
    constexpr float retryAfterFailure = 1, retryWithoutPit = 0.5f;
    if (!SkillState::IsReady()) return false;
    // Planning writes `dashVector` and `destinationPosition`, which OnEnter goes on to use.
    const bool possible = parent->CanMove() && PlanDash();
    if (possible && (!onlyDashOverPits || (dashOverPits && allowReset && PitLiesAhead()))) return true;
    // Waits half a second if the dash was possible but had no pit to cross, and a full one if it
    // couldn't move or found no place to land.
    StartCooldown(possible ? retryWithoutPit : retryAfterFailure);
    return false;
}

bool Enemy::DashState::PlanDash() {
    const TargetInfo& target = parent->closestTargetInfo();
    if (!target) return false;
    // The direction comes first: the destination is worked out from `dashVector`, and from
    // `dashAway`, which may be tossed anew here.
    dashVector = GetDashVector(target.position);
    destinationPosition = GetDestinationVector(parent->Position(), target.position);
    return destinationPosition != Vec2::Zero &&
           SpaceQueries::CheckCircle(destinationPosition, landingRadius, ChaosCollisions::layerPit);
}

bool Enemy::DashState::PitLiesAhead() const {
    constexpr float lookAhead = 1.5f;
    return !HasLineOfSight(parent->Position(), parent->closestTargetInfo().position, lookAhead,
                           ChaosCollisions::layerPit, true);
}

// Takes its numbers from the enemy's own draws, as all randomness in the plan must: with another
// source, host and guest would dash different ways.
Vec2 Enemy::DashState::GetRandomVector() { return parent->Draws().InsideUnitCircle() * randomOffSet; }

Vec2 Enemy::DashState::GetDashVector(Vec2 targetPoint) {
    if (dashRandom) dashAway = parent->Draws().Value() < 0.5f;
    const Vec2 toTarget = targetPoint - parent->Position();
    // The scatter is added before normalising, so it matters less at a distance: an offset of 1
    // turns the dash by up to 30 degrees for a target 2 away, but by less than 6 for one 10 away.
    return ((dashAway ? -toTarget : toTarget) + GetRandomVector()).Normalized();
}

Vec2 Enemy::DashState::GetDestinationVector(Vec2 start, Vec2 targetPoint) {
    // With a range of 6, a target 4 away is itself the end of the dash, while for one 8 away the
    // end lies 6 along `dashVector`.
    const bool stopsAtTarget = !dashAway && trackTarget && Distance(start, targetPoint) < dashRange;
    const Vec2 end = stopsAtTarget ? targetPoint : start + dashVector * dashRange;
    return SpaceQueries::GetLinecastVector(start, end, ChaosCollisions::layerAllWallAndObst) -
           dashVector * landingRadius;
}

void Enemy::DashState::OnEnter() {
    // A guest's copy is sent here without having been asked whether it is ready, and plans from the draws that the
    // host sent with the state. So that the two dash alike, the host plans again from those draws too, and keeps the
    // plan that it was asked about should the new one fail.
    if (fsm->isNetEnemy) {
        // Its own position as the destination makes a dash of no length, so the guest's copy stays
        // where it is.
        if (!PlanDash()) destinationPosition = parent->Position();
    } else if (parent->netController) {
        // PlanDash overwrites both fields even when it fails, hence the copies.
        const Vec2 plannedVector = dashVector, plannedDestination = destinationPosition;
        if (!PlanDash()) std::tie(dashVector, destinationPosition) = std::pair(plannedVector, plannedDestination);
    }
    SkillState::OnEnter();
    PlayCastingAnim();
    // Direction and length are taken afresh from the destination, since a wall, the scatter or a
    // stop at the target may have moved it off the planned line. At a speed of 30, a way of 5.75
    // takes about 0.19 seconds.
    const Vec2 way = destinationPosition - parent->Position();
    dashVector = way.Normalized();
    dashDuration = way.Length() / dashSpeed;
    allowReset = dashOverPits;
    dash.Begin(dashVector, dashSpeed, dashDuration);
    dash.SetAirborne(true);
    if (disableFloorContact) parent->ToggleFloorContact(false);
    if (playDashEffects) PlayDashEffects();
    isDashing = true;
}

void Enemy::DashState::FixedUpdate() {
    // Once false it isn't asked again, so the exit timer is started only once.
    if (isDashing) isDashing = IsDashing();
}

bool Enemy::DashState::IsDashing() {
    constexpr float lookAhead = 2;
    if (!parent->movement->DashToTarget()) {
        // Compared as squares. A dash too slow to carry the enemy over a pit ends early when its
        // path is obstructed within the next 2 units; a faster one skips that test.
        const bool clearsPits = dashSpeed * dashSpeed > Fall::minSqrVelocityToNotFall;
        if (clearsPits || !IsPathObstructed(parent->Position(), dashVector, lookAhead)) return true;
    }
    exitTimer.Begin(exitTime);
    return false;
}

void Enemy::DashState::Update() {
    // The flag has to be tested first, because the timer begins only when the dash ends.
    if (!isDashing && exitTimer.Done()) ExitTransition();
}

void Enemy::DashState::OnExit() {
    SkillState::OnExit();
    dash.End();
}

// -- Diagonal dash

Enemy::DiagonalDashState::DiagonalDashState(std::string stateName, FSM* parentFSM, Enemy* owner,
                                            const SkillRules& rules)
    : SkillState(std::move(stateName), parentFSM, owner, rules) {
    SeeAcrossPitsOnceUnlocked(*this);
}

void Enemy::DiagonalDashState::OnEnter() {
    constexpr float legShare = 0.7071f;
    const TargetInfo& target = parent->closestTargetInfo();
    targetLocation = target ? GetAvailableNearbyLocation(target.position, &parent->Draws()) : Vec2::Zero;
    dashComplete = targetLocation == Vec2::Zero;
    isDashing = !dashComplete;
    // Leaves before the base class has entered and before `legs` begins, so the cooldown is
    // started by hand.
    if (dashComplete) {
        StartCooldown();
        return ExitTransition();
    }

    SkillState::OnEnter();
    const Vec2 way = targetLocation - parent->Position(), forward = way.Normalized();
    // A coin toss picks the side to which the zigzag swings first.
    const Vec2 side = Geometry::GetPerpendicular(forward, parent->Draws().Value() < 0.5f);
    primaryDashVector = (forward + side).Normalized();
    secondaryDashVector = (forward - side).Normalized();
    // Each leg runs at 45 degrees to the straight way, so it is that way times 0.7071. For a spot
    // 10 ahead, both legs are about 7.07 long, their sideways parts cancel out, and at a speed of
    // 30 each takes about 0.24 seconds.
    dashDuration = way.Length() * legShare / dashSpeed;
    dash.Begin(primaryDashVector, dashSpeed, dashDuration);
    dash.SetAirborne(true);
    parent->ToggleFloorContact(false);
    legs.Begin();
    TurnTo(primaryDashVector);
    PlayCastingAnim();
}

void Enemy::DiagonalDashState::TurnTo(Vec2 direction) {
    targetVector = parent->movement->dashVector = direction;
    parent->FaceTarget(parent->Position() + direction, parent->animFacingDirections);
    // Lets Update play the effects once more, for the new leg.
    dashEffectPlayed = false;
}

void Enemy::DiagonalDashState::FixedUpdate() {
    if (!isDashing) return;
    if (!parent->movement->DashToTarget({}, false, false, false)) return PlayDirSimple(parent->anim, castingAnimName);

    // Read before the flag is set below: the end of the first leg gives false, unless there is to
    // be only one, and the end of the second gives true.
    dashComplete = legs->firstDashComplete || singleDash;
    legs->firstDashComplete = true;
    // Without a delay the second leg follows at once. With one, dashing stops here and Update
    // resumes it when the timer has run out.
    isDashing = !dashComplete && dashDelay <= 0;
    if (!isDashing) parent->movement->EndMovement();
    if (dashComplete) return;
    // Has to come after EndMovement, so that the new direction is set on a movement that has
    // already been stopped.
    TurnTo(secondaryDashVector);
    if (isDashing) return;
    delayTimer.Begin(dashDelay);
    PlayDirSimple(parent->anim, "Idle");
}

void Enemy::DiagonalDashState::Update() {
    // Holds back the effects, the repeat and the next leg alike during the pause, so the second
    // puff appears as the enemy sets off.
    if (delayTimer.Running()) return;
    if (!std::exchange(dashEffectPlayed, true)) dash.PlayEffects(targetVector);
    // The draw comes first in the condition, so one is used up even when the chance is 1.
    const auto repeats = [&] { return parent->Draws().Value() < repeatChance || repeatChance >= 1; };
    // `repeatChecked` allows one toss in each run; otherwise every frame of the second leg would
    // be another chance to start over.
    if (legs->firstDashComplete && repeatChance > 0 && !std::exchange(legs->repeatChecked, true) && repeats())
        return fsm->ChangeState(name, true);
    isDashing = !dashComplete;
    if (dashComplete) ExitTransition();
}

void Enemy::DiagonalDashState::OnExit() {
    SkillState::OnExit();
    dash.End();
}

// -- Rush

const Template* Enemy::RushState::StandardTrail() { return Template::Find("Effects/RushTrail"); }

void Enemy::RushState::OnEnter() {
    SkillState::OnEnter();
    parent->movement->EndMovement();
    Sounds::PlayAudioWithDistance("RushChargeUp", parent->Position());
    // Multiplies the speed: with an increase of 1.75, a difficulty value of 0.5 gives 1.375.
    rushSpeedMod->modValue = Math::Lerp(1, rushSpeedIncrease, currentDiffValue);
    StartRoutine(Rushing());
}

void Enemy::RushState::Update() {
    PlayDirectional(parent->anim, "Attack", parent->facingDirection);
    // Leaving does not stop the rush: OnExit is empty here, and the routine does the clearing up.
    if (*chargedUp) ExitTransition();
}

Routine Enemy::RushState::Rushing() {
    // Stays set until the rush is over, well after the state has been left.
    parent->enemySkillUseInProgress = true;
    const Ref<SceneObject> trail =
        MakeOwnHazard(rushTrailTemplate, parent->HurtBoxPosition(), {}, parent->hurtBoxTransform);
    co_await Seconds(StdWindupTime());

    *chargedUp = true;
    // Counts from the end of the wind-up, so the charging time doesn't shorten the rush.
    const int timer = TimerService::Begin(maxRushTime);
    ToggleSpeed(true);
    while (!TimerService::Check(timer) && ShouldRushOn()) co_await NextFrame();

    // Everything put on above is taken off here, whichever condition ended the loop. The trail may
    // be gone by then, hence the test.
    DeactivatePowerUpEffect();
    if (trail) trail->Destroy();
    ToggleSpeed(false);
    parent->enemySkillUseInProgress = false;
}

bool Enemy::RushState::ShouldRushOn() {
    if (fsm->IsIn("Attack") || fsm->IsIn("Hurt") || fsm->IsIn("Dead")) return false;
    const TargetInfo& target = parent->UpdateTargetInfo();
    // The rush ends when the target is lost, or near enough to be attacked.
    return target && target.distance > parent->attackRadius;
}

void Enemy::RushState::ToggleSpeed(bool status) {
    parent->movement->moveSpeedStat.Modify(rushSpeedMod, status);
    parent->animSpeedHandler->Modify(animSpeedMod, status);
}

// -- Lunge

void Enemy::LungeState::OnEnter() {
    SkillState::OnEnter();
    if (!parent->CanMove()) return ExitTransition();
    parent->movement->EndMovement();
    // A negative value stands for unset. The standard is written into the field, so later runs use
    // the same number.
    if (windupTime < 0) windupTime = 2 * StdWindupTime();
    BeginWindup();
    // Armed from the wind-up on; OnExit gives the hit box back the enemy's usual attack.
    parent->ArmAttack(attackSkillID);
    // The dash copies the aim as it is now, so a later change of `targetVector` wouldn't bend the
    // leap.
    dash.Begin(targetVector, dashSpeed, dashDuration);
    Sounds::PlayAt("AirWindup", parent->Position());
}

std::string Enemy::LungeState::DirectionalAttackAnim() const {
    return appendFacingDirectionToAtkAnim ? attackAnimName + EnumName(parent->facingDirection) : attackAnimName;
}

void Enemy::LungeState::WindupUpdate() {
    castingAnimName.empty() ? PlayDirectional(parent->anim, DirectionalAttackAnim())
                            : PlayDirSimple(parent->anim, castingAnimName);
}

void Enemy::LungeState::ExecuteSkill() {
    if (lunge->completed) return SkillState::ExecuteSkill();
    // The exchange makes the leap start once. Calls made while it is under way do nothing, and
    // after it the base class takes over.
    if (!std::exchange(lunge->started, true)) Leap();
}

void Enemy::LungeState::Leap() {
    dash.SetAirborne(true);
    parent->ToggleFloorContact(false);
    if (rotationalAttackAnim) parent->TurnAttackBox(targetVector);
    PlayDirectional(parent->anim, rotationalAttackAnim ? attackAnimName : DirectionalAttackAnim(),
                    attackAnimActiveTime);
    if (!parent->attackAudioID.empty()) parent->PlayOwnAudio(parent->attackAudioID);
}

void Enemy::LungeState::FixedUpdate() {
    // The dash was begun in OnEnter, but it is stepped only between the start and the completion,
    // which keeps the enemy in place during the wind-up.
    if (lunge->started && !lunge->completed && parent->movement->DashToTarget()) OnLungeComplete();
}

void Enemy::LungeState::OnLungeComplete() {
    // Stops FixedUpdate from stepping the dash again and lets ExecuteSkill pass on to the base
    // class. The airborne state ends here, while the floor contact and the dash values wait for
    // OnExit.
    lunge->completed = true;
    DeactivatePowerUpEffect();
    dash.SetAirborne(false);
    if (exitTime < 0) exitTime = StdExitTime();
    exitTimer.Begin(exitTime);
}

void Enemy::LungeState::OnExit() {
    SkillState::OnExit();
    dash.End();
    parent->ArmAttack(parent->attackSkillID);
}
