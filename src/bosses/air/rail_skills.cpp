/*
 * Carries out the air rail, the gale blast and the tornado dash. ExecuteSkill and StartDash are
 * called repeatedly and move on by flags and timers, returning early while a step still runs.
 * Movement is stepped in FixedUpdate, which clears isDashing or isChasing to let the rail or the
 * gale go on. Arrows are taken from a pool on the boss that the air rail's constructor fills,
 * while gale blasts and tornadoes are made when needed. Each OnExit ends his movement, so a skill
 * cut short does not leave him drifting.
 */
#include "areaeffects/air/gale_blast.h"
#include "areaeffects/air/tornado.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "bosses/air/air_boss.h"
#include "bosses/air/air_boss_skills.h"
#include "bosses/boss.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"

class FSM;

namespace {

constexpr float trailLifetime = 0.33f;

// The streak of wind that an arrow leaves as it leaves the hand.
void EmitWindTrail(Vec2 position, Vec2 direction) {
    // With a unit direction the trail runs from 1 to 5 units ahead of the position. ShootRailArrow
    // passes a point already one unit out, so there it spans 2 to 6 units from where the shot was
    // asked for.
    EmitTrail("WindTrail", position + direction, position + direction * 5, {.startLifetime = trailLifetime});
}

}  // namespace

// -- Air rail

AirBoss::AirBossAirRailState::AirBossAirRailState(std::string stateName, FSM* parentFSM, AirBoss* owner)
    : State(std::move(stateName), parentFSM, owner) {
    // The pool has to exist before SetBossPoolVars can take arrows from it.
    parent->CreateBossPool<WindArcherChargedArrow>(WindArcherChargedArrow::Template(), poolSize);
    SetBossPoolVars();
}

// The arrows come back to their pool, to be handed out again in turn: the wind arrow ball draws on it too.
void AirBoss::AirBossAirRailState::SetBossPoolVars() {
    // As many draws as the pool has arrows reach each of them once, because they are handed out in
    // turn.
    for (int i = 0; i < poolSize; ++i) {
        const Ref<WindArcherChargedArrow> arrow = parent->GetBossPoolItem<WindArcherChargedArrow>();
        if (!arrow) continue;
        // A spent arrow is then kept when it is disabled, ready for its next use, instead of being
        // destroyed.
        arrow->destroyOnDisable = false;
        // The qualified name calls Projectile's own version directly, passing over any override in
        // the arrow's class.
        arrow->Projectile::ResetProjectile();
    }
}

void AirBoss::AirBossAirRailState::OnEnter() {
    BossUltimateState::OnEnter();
    WindUpFor(0.5f * StdWindupTime());
    exitTime = StdExitTime();
    UpdateTargetVector(true);
    if (isUltimate) {
        // The cast drops the fraction: a difficulty value of 0 gives 5 volleys, 0.4 gives 5.8 and
        // so still 5, 0.5 gives 6 and 1 gives 7.
        waveCount = static_cast<int>(5 + 2 * currentDiffValue);
        ultAimIndex = parent->Draws().Range(0, ultMaxIndex);
        atkLevel = 2;
        // One draw from the boss's generator seeds a separate one for the volleys. However many
        // numbers they use, and however late, the boss's own sequence moves on by this single
        // step. The key also goes to each volley together with its look number.
        volleyKey = parent->Draws().Next();
        volleyDraws = Rng(volleyKey);
        Play("Volley", 0);
        return;
    }
    // Set again on each plain entry, as the same state object keeps the 2 from an earlier
    // ultimate.
    atkLevel = 1;
}

void AirBoss::AirBossAirRailState::ExecuteSkill() {
    if (isUltimate) {
        if (!std::exchange(run->waveStarted, true)) waveTimer.BeginTicks(waveCount, waveInterval);
        switch (waveTimer.Tick()) {
            case StopwatchState::Ready:
                // Each tick starts a volley as a routine of its own. A volley waits at least 0.08
                // seconds over its warnings and 0.5 over its arrows, which is more than the 0.55
                // between ticks, so one may begin before the last has ended.
                StartRoutine(CreateRailVolley(volleyKey, run->volleyLooks++));
                CountVolley();
                break;
            case StopwatchState::Done:
                // The long exit gives the last volley time to finish. OnEnter sets exitTime
                // afresh, so the factor does not build up from one use to the next.
                exitTime *= 3.25f;
                BossSkillState::ExecuteSkill();
                Play("VolleyEnd", 0);
                break;
            case StopwatchState::Running: break;
        }
        return;
    }
    // A plain shot goes through dash, lock-on, shot, pause and rest, with at most one step to a
    // call. Each step clears the flag of the one after it, so clearing dashStarted at the end is
    // enough to run the whole round again.
    if (!run->dashStarted) {
        run->dashStarted = run->isDashing = true;
        run->lockStarted = false;
        const Vec2 dash = GetDashVector();
        parent->movement->moveVector = parent->movement->dashVector = dash;
        parent->movement->dashTimer = parent->movement->dashDurationStat.CurrentValue();
        FaceAlong(dash);
        PlayFacing("Dash");
        Sounds::PlayAt("WindBlastSharp", parent->Position());
        return;
    }
    if (run->isDashing) return;
    if (!run->lockStarted) {
        // Returns before lockStarted is set, so the question is asked again on the next call.
        if (parent->WaitsForHostsLook()) return;
        run->lockStarted = true;
        run->lockCompleted = false;
        // The lock-on lasts 1.25 windup times and the two pauses 0.5 each. With a windupTime of
        // 0.4 seconds that makes 0.5 + 0.2 + 0.2, or 0.9 seconds a shot after the dash.
        lockTimer.Begin(1.25f * windupTime);
        InitLockOn();
        return;
    }
    if (!run->lockCompleted) {
        if (lockTimer.Running()) return;
        PlayFacing("Point", 1);
        if (parent->targetLine) parent->targetLine->IsVisible(false);
        // Lunge and arrow use the vector that InitLockOn also gave to the line of aim. No new aim
        // is taken at the shot.
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(60);
        ShootRailArrow(AttackOrigin(), targetVector);
        CountVolley();
        StopChargeEffect();
        run->lockCompleted = true;
        pauseTimer.Begin(0.5f * windupTime);
        run->moveCompleted = false;
        return;
    }
    if (pauseTimer.Running()) return;
    // The lunge runs on through the first pause. Then his movement ends, and the same timer runs
    // again for a rest on the spot.
    if (!run->moveCompleted) {
        run->moveCompleted = true;
        pauseTimer.Begin(0.5f * windupTime);
        parent->movement->EndMovement();
    } else if (++run->shotCounter < maxShotCount) {
        run->dashStarted = false;
    } else {
        BossSkillState::ExecuteSkill();
    }
}

void AirBoss::AirBossAirRailState::FixedUpdate() {
    // The && keeps DashToTarget from being called outside a dash. Once it returns true,
    // ExecuteSkill can go on to the lock-on.
    if (run->isDashing && parent->movement->DashToTarget()) run->isDashing = false;
}

Vec2 AirBoss::AirBossAirRailState::GetDashVector() {
    Rng& draws = parent->Draws();
    // The square root spreads the spots evenly over the disc, where a plain draw would crowd them
    // at the middle. A draw of 0.25 gives 1.5 units, half the radius, and that inner circle holds
    // a quarter of the area.
    const Vec2 spot = parent->stageCenter + Vec2::FromAngle(draws.Range(0.0f, 360.0f)) * 3 * std::sqrt(draws.Value());
    const Vec2 toward = spot - parent->Position();
    // A spot right where he stands gives no direction, so zero is returned rather than dividing by
    // a length near zero.
    return toward.Length() < 0.00001f ? Vec2::Zero : toward.Normalized();
}

// He backs away from his target along a line of aim while wind drills in his hand.
void AirBoss::AirBossAirRailState::InitLockOn() {
    UpdateTargetVector(false, true);
    parent->FaceTarget(parent->Position() + targetVector);
    PlayFacing("Point");
    parent->movement->moveVector = -targetVector;
    parent->movement->MoveToMoveVector(10);
    if (const Ref<TargetLine> line = parent->targetLine) {
        line->Object().SetPosition(AttackOrigin() + targetVector * 1.25f);
        line->aimVector = targetVector;
        line->IsVisible(true);
    }
    const Ref<SceneObject> hand = parent->rightHandTrans ? parent->rightHandTrans : parent->attackOriginTrans;
    chargeEffect = PlayEffect("WindDrillEffect", {.emissionRate = 30,
                                                  .position = hand->Position(),
                                                  .playTime = 0.15f,
                                                  .followTransform = hand,
                                                  .localEulerAngles = Geometry::GetRotationVector(targetVector)});
}

void AirBoss::AirBossAirRailState::StopChargeEffect() {
    // The member is emptied first, so the call from OnExit finds nothing to do when the shot has
    // already stopped the effect.
    const Ref<ParticleEffect> effect = std::exchange(chargeEffect, nullptr);
    if (!effect) return;
    effect->Stop();
    effect->ClearAll();
}

// One volley: a target, eight warnings across its rail, a breath, and eight arrows down the rail from 40 units back.
Routine AirBoss::AirBossAirRailState::CreateRailVolley(uint32_t key, int look) {
    while (parent->WaitsForHostsLook(key, look)) co_await NextFrame();
    // Without a target the volley ends here, before the side index moves or any warning is drawn.
    if (!parent->DrawTarget(volleyDraws, key, look)) co_return;
    // Twelve sides lie 30 degrees apart, so a step of at least 2 turns the next volley by 60
    // degrees or more from the last.
    ultAimIndex += volleyDraws.Range(2, 6);
    const Vec2 aimVector = Geometry::GetCirclePositionVector(ultMaxIndex, ultAimIndex);
    const Vec2 perpendVec = Vec2(-aimVector.y, aimVector.x) * ultWidthRange;
    const Vec2 offsetVec = aimVector * -40.0f;
    // Target and aim are copied before the first wait, because another volley may change the
    // boss's target and the side index while this one is suspended.
    const Vec2 targetPosition = parent->closestTargetInfo().hurtBoxPosition;
    co_await NextFrame();
    Sounds::PlayAt("WindBuildup", targetPosition);
    std::array<Vec2, shotsPerWave> positionArr{};
    for (Vec2& point : positionArr) {
        // The factor runs from 1 down to -1. A draw of 0.25 gives 0.5, which puts the point 0.875
        // units to one side of the target.
        point = targetPosition + perpendVec * (1 - 2 * volleyDraws.Value());
        CreateRailEffect(point, aimVector);
        // The streak is drawn at the point itself. Only then is the stored point moved 40 units
        // back, so the arrow flies along the line its streak has marked.
        point += offsetVec;
        co_await Seconds(0.01f);
    }
    // The pause shrinks as difficulty grows: 0.1 seconds at 0, 0.05 at 0.5, and none at 1 or
    // above.
    if (const float pause = 0.1f * (1 - currentDiffValue); pause > 0) co_await Seconds(pause);
    for (const Vec2 point : positionArr) {
        ShootRailArrow(point, aimVector);
        Sounds::PlayAt("WindArrowStart", targetPosition);
        co_await Seconds(0.0625f);
    }
}

// A streak of wind on the side the arrow will come from.
void AirBoss::AirBossAirRailState::CreateRailEffect(Vec2 position, Vec2 direction) {
    railEffect = PoolManager::GetPoolItem<LocalSyncParticleEffect>("WindRailEffect");
    if (!railEffect) return;
    // The distance comes from the generator for looks and not from volleyDraws, so it does not
    // shift the numbers that place the arrows.
    const float back = Random::Looks().Range(7.0f, 13.0f);
    railEffect->Play({.position = position - direction * back,
                      .playTime = 0.25f,
                      .localEulerAngles = Geometry::GetRotationVector(direction),
                      .loop = false});
}

void AirBoss::AirBossAirRailState::ShootRailArrow(Vec2 position, Vec2 direction) {
    const Ref<WindArcherChargedArrow> arrow = parent->GetBossPoolItem<WindArcherChargedArrow>();
    if (!arrow) return;
    currentWindArcherChargedArrow = arrow;
    // A pooled arrow may still carry the settings of its last use, so it is recycled first and set
    // up anew before it is shown and released.
    arrow->RecycleProjectile();
    currAirPos = position + direction;
    arrow->Object().SetPosition(Vec3(currAirPos, 0));
    arrow->Object().SetRotation(Geometry::GetRotationQuaternion(direction));
    arrow->parentEntity = parent;
    arrow->parentObject = parent->Object();
    arrow->isLarge = true;
    arrow->attackBox->SetAttackInfo(parent->skillCategory, skillID, atkLevel, isUltimate);
    arrow->attackBox->knockbackOverwriteVector = direction;
    arrow->moveVector = direction;
    // An arrow of the ultimate starts 40 units from its target, so a wall on the way must not stop
    // it.
    arrow->goThroughWalls = arrow->ignoreReflect = true;
    arrow->flyTime = 1;
    arrow->hitCount = 1;
    arrow->moveSpeed = atkSpeed;
    arrow->useLight = false;
    // Called after flyTime has been set, so that it can work from the new value.
    arrow->RefreshFlightTime();
    arrow->Show();
    arrow->Release();
    DashAirBurst::Spawn(currAirPos + direction, direction);
    // The shake, dust, trail and deep sounds belong to the single heavy shot. The ultimate fires
    // eight arrows a volley, and CreateRailVolley plays a sound for each.
    if (isUltimate) return;
    currentPosition = parent->Position();
    ShakeCamera(0.3f);
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitDirBurst(15, Geometry::GetRotationAngle(-direction), -1, -1, -1, currentPosition);
    EmitWindTrail(currAirPos, direction);
    Sounds::PlayAt("WindBlastDeep", currentPosition);
    Sounds::PlayAt("WindArrowEnd", currentPosition);
}

void AirBoss::AirBossAirRailState::OnExit() {
    BossUltimateState::OnExit();
    // If he is stopped in the middle of a lock-on, the line of aim and the drill of wind are still
    // showing and have to be cleared here.
    if (parent->targetLine) parent->targetLine->IsVisible(false);
    StopChargeEffect();
    parent->movement->EndMovement();
}

// -- Gale blast

void AirBoss::AirBossGaleBlastState::OnEnter() {
    BossSkillState::OnEnter();
    // Stays off for the whole skill. OnExit turns it on again, and the two calls must remain a
    // pair.
    parent->ToggleFloorContact(false);
    windupTime = StdWindupTime();
    exitTime = 1.5f * StdExitTime();
    Sounds::PlayAudioWithDistance("WindCircle", parent->Position());
    UpdateTargetPos();
    parent->FaceTarget(targetPosition);
    PlayDashAnim();
}

AirBoss::AirBossGaleBlastState::AirBossGaleBlastState(std::string stateName, FSM* parentFSM, Boss* owner)
    : BossSkillState(std::move(stateName), parentFSM, owner) {}

void AirBoss::AirBossGaleBlastState::PlayChaseAnim() {
    PlayDirSimple(parent->anim, Format("Dash{}", EnumName(parent->facingDirection)));
}

void AirBoss::AirBossGaleBlastState::UpdateTargetPos() {
    const TargetInfo& target = parent->closestTargetInfo();
    // With no target his own position stands in, which lies within the chase radius from the
    // start.
    targetPosition = target.gameObject ? target.gameObject->Position() : parent->Position();
}

// He races after his target, puffs of wind at his heels, until it is within reach.
void AirBoss::AirBossGaleBlastState::FixedUpdate() {
    if (!run->isChasing) return;
    UpdateTargetPos();
    parent->FaceTarget(targetPosition);
    // The clip's name is built from the way he faces, so he has to be turned first.
    PlayChaseAnim();
    if (parent->movement->MoveToTarget(targetPosition, chaseRadius, chaseSpeed)) {
        run->isChasing = false;
        // This aim, taken as the chase ends, is the one ExecuteSkill uses for both the lunge and
        // the blast.
        UpdateTargetVector(false, true);
        PlayWindupAnim();
        return;
    }
    if (gustTimer.Running()) return;
    // At a chase speed of 40, a gap of 0.05 seconds sets the bursts about 2 units apart.
    gustTimer.Begin(gustGap);
    UpdateTargetVector(false, true);
    DashAirBurst::Spawn(AttackOrigin(), targetVector);
}

void AirBoss::AirBossGaleBlastState::ExecuteSkill() {
    if (run->isChasing) return;
    // After the chase this runs in two passes. The first lunges, makes the blast and begins a new
    // windup as long as the blast's own delay, so that the swing of the second pass comes as the
    // gale strikes.
    if (!std::exchange(run->atkCreated, true)) {
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(attackSpeed);
        ShakeCamera(0.25f);
        CreateGaleBlast(AttackOrigin(), targetVector, windupTime, 2);
        CountVolley();
        BeginWindup(windupTime);
        return;
    }
    PlayExecuteAnim();
    Sounds::PlayAt("StandardHeavySwing", parent->Position());
    BossSkillState::ExecuteSkill();
}

void AirBoss::AirBossGaleBlastState::CreateGaleBlast(Vec2 position, Vec2 direction, float delay, float range) {
    // From an origin of (0, 0) with direction (0, 1) and range 2, the blast is placed at (0, 2).
    currentGaleBlast = MakeOwnHazard<GaleBlast>(GaleBlast::Template(), position + direction * range,
                                                Geometry::GetRotationQuaternion(direction));
    if (!currentGaleBlast) return;
    currentGaleBlast->parentEntity = parent;
    currentGaleBlast->skillCategory = parent->skillCategory;
    currentGaleBlast->skillID = skillID;
    currentGaleBlast->atkVector = direction;
    currentGaleBlast->atkDelay = delay;
    currentGaleBlast->useRailEffect = false;
}

void AirBoss::AirBossGaleBlastState::OnExit() {
    BossSkillState::OnExit();
    parent->ToggleFloorContact(true);
    parent->movement->EndMovement();
}

// -- Tornado dash

AirBoss::AirBossTornadoDashState::AirBossTornadoDashState(std::string stateName, FSM* parentFSM, AirBoss* owner)
    : State(std::move(stateName), parentFSM, owner) {
    useTargetHurtBox = false;
    endDashSpeed = 12;
    maxDashCount = 2;
    dashSpeed = 50;
    dashDuration = 0.2f;
    useRetargeting = false;
}

void AirBoss::AirBossTornadoDashState::OnEnter() {
    BossDashSkillState::OnEnter();
    Play("PowerUpDown", 0);
    WindUpFor(StdWindupTime());
    exitTime = 1.25f * StdExitTime();
    dashInterval = 0.35f * windupTime;
}

void AirBoss::AirBossTornadoDashState::UpdateMovementVars() {
    // The new aim is stored before the base step runs, so that step works with it.
    dashVector = UpdateTargetVector(true);
    BossDashSkillState::UpdateMovementVars();
}

void AirBoss::AirBossTornadoDashState::ResetReadyVars() {
    BossDashSkillState::ResetReadyVars();
    // Lets StartDash run its forming step again for the next dash.
    createStarted = false;
    UpdateMovementVars();
}

// A tornado forms in his hands, and he is off with it.
bool AirBoss::AirBossTornadoDashState::StartDash() {
    if (!std::exchange(createStarted, true)) {
        // A tornado he still holds is kept, so there is never a second one in his hands.
        if (!currentTornado) CreateTornadoDash();
        UpdateMovementVars();
        // The first tornado takes longer to form: with a windupTime of 0.8 seconds it is 0.6
        // before the first dash and 0.4 before the next. Until then StartDash returns false.
        createTimer.Begin(windupTime * (dashes->counter == 0 ? 0.75f : 0.5f));
        Play("PowerUpDown", 1);
    }
    if (createTimer.Running()) return false;
    BossDashSkillState::StartDash();
    FaceAlong(dashVector);
    PlayFacing("Dash");
    Sounds::PlayAudioWithDistance("WindBlastSharp", parent->Position());
    return true;
}

void AirBoss::AirBossTornadoDashState::CreateTornadoDash() {
    currentTornado = MakeOwnHazard<Tornado>(Tornado::Template(), AttackOrigin());
    if (!currentTornado) return;
    Arm(currentTornado->attackBox);
    currentTornado->attackBox->entityCollisionEventHandlers.Add(this, &AirBossTornadoDashState::OnTargetHit);
    currentTornado->maxHitCount = tornadoHits;
    currentTornado->hitDelay = 0.1f;
    currentTornado->Object().SetLocalScale(currentTornado->Object().LocalScale() * 0.85f);
    CountVolley();
}

void AirBoss::AirBossTornadoDashState::FixedUpdate() {
    BossDashSkillState::FixedUpdate();
    // Keeps the tornado at his hands in each physics step. Once ResetTornado has emptied the
    // reference, the tornado is no longer carried along.
    if (currentTornado && currentTornado->rigidbody2D) currentTornado->rigidbody2D->MoveTo(AttackOrigin());
}

bool AirBoss::AirBossTornadoDashState::EndDash() {
    BossDashSkillState::EndDash();
    ResetTornado(true);
    PlayFacing("Slide");
    Sounds::PlayAudioWithDistance("WindBlastDeep", parent->Position());
    return true;
}

// A full reset blows the tornado out; otherwise it stays where it is for a few more blows.
void AirBoss::AirBossTornadoDashState::ResetTornado(bool fullReset) {
    // Emptying the member first means a later reset, such as the one in OnExit after EndDash, does
    // nothing.
    const Ref<Tornado> tornado = std::exchange(currentTornado, nullptr);
    if (!tornado) return;
    // The handler is taken off before the tornado is left to itself, or its later blows would
    // still call OnTargetHit on a state that has let it go.
    if (tornado->attackBox)
        tornado->attackBox->entityCollisionEventHandlers.Remove(this, &AirBossTornadoDashState::OnTargetHit);
    fullReset ? tornado->StopTornado() : tornado->RefreshTornado(caughtHits);
}

// A player caught in the tornado ends the dashes: he lets it go and glides out of it.
void AirBoss::AirBossTornadoDashState::OnTargetHit(Entity* entity) {
    // The tornado strikes again and again, so exitQueued lets only the first catch count. Anything
    // but a player is ignored, and the dashes go on.
    if (progress->exitQueued || !entity || !dynamic_cast<Player*>(entity)) return;
    ResetTornado(false);
    windupTimer.Stop();
    progress->windupComplete = progress->exitQueued = true;
    exitTimer.Begin(2 * exitTime);
    if (dashStarted) PlayFacing("Slide", 0.5f);
    // A full count leaves no further dash to start.
    dashes->counter = maxDashCount;
    // If the dash is already over, what is left of its movement is replaced by a glide at
    // endDashSpeed. A dash not yet completed is left alone here.
    if (dashCompleted) {
        parent->movement->EndMovement();
        parent->movement->MoveToMoveVector(endDashSpeed);
    }
}

void AirBoss::AirBossTornadoDashState::OnExit() {
    BossDashSkillState::OnExit();
    // Blows out a tornado he still holds when the skill is cut short. One left behind by a catch
    // is no longer held here, so it stays for its remaining blows.
    ResetTornado(true);
    parent->movement->EndMovement();
}
