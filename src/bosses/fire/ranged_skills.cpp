/*
 * Three skill states in which OnEnter aims and sets the times, and ExecuteSkill is polled until it
 * hands over to BossSkillState::ExecuteSkill, which marks the skill as carried out. The barrage
 * forms its shots at the start and lets them go on timer ticks. The fade dashes first, with
 * FixedUpdate moving her and clearing the flag that ExecuteSkill waits on, then throws. The vacuum
 * blast does its work in a single pass. Progress that must start afresh sits in run.
 */
#include "areaeffects/fire/vacuum_explosion.h"
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "bosses/boss_skill.h"
#include "bosses/fire/fire_boss.h"
#include "bosses/fire/fire_boss_skills.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/util/random_vector.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "game/camera/camera_shake.h"

// -- Fire barrage

void FireBoss::FireBossFireBarrageState::OnEnter() {
    BossSkillState::OnEnter();
    PlayFacing("Point");
    WindUpFor(0.75f * StdWindupTime());
    exitTime = 1.25f * StdExitTime();

    // Half a circle, whose centre is a step behind her.
    const Quat aim = Geometry::GetRotationQuaternion(targetVector);
    for (int i = 0; i < spawnCount; ++i) {
        // Of ten places on the circle the indexes -2 to 2 are used, so the balls stand 36 degrees
        // apart, from -72 to 72, and ball 2 lies straight along the aim.
        const Vec2 place = aim * Geometry::GetCirclePositionVector(2 * spawnCount, i - spawnCount / 2);
        fbList[i] = CreateFireball(AttackOrigin() - targetVector + spawnRange * place, targetVector);
    }
    PlaySound("MageFireballForm");
    ShakeCamera(0.5f);
    // One tick for each ball, a quarter of windupTime apart. The timer starts here, so its first
    // wait runs alongside the wind-up.
    barrageTimer.BeginTicks(spawnCount, 0.25f * windupTime, windupTime);
}

Ref<Fireball> FireBoss::FireBossFireBarrageState::CreateFireball(Vec2 position, Vec2 direction) const {
    const auto fireball = MakeShot<Fireball>(parent, Fireball::Template(), position,
                                             Geometry::GetRotationQuaternion(direction), parent->bossObjects);
    Arm(fireball->attackBox);
    // A waiting ball has no speed and an inactive attack box; ShootFireball gives it both.
    fireball->attackBox->Object().SetActive(false);
    fireball->Aim(direction);
    fireball->moveSpeed = 0;
    fireball->flyTime = 1;
    fireball->goThroughWalls = true;
    return fireball;
}

void FireBoss::FireBossFireBarrageState::WindupUpdate() {
    PlayFacing("Point");
    for (const Ref<Fireball>& fireball : fbList) {
        // A ball has a flyTime of 1, which the wait would otherwise use up before it is shot.
        if (fireball) fireball->RefreshFlightTime();
    }
}

void FireBoss::FireBossFireBarrageState::ExecuteSkill() {
    PlayFacing("Point", 0.5f);
    const StopwatchState tick = barrageTimer.Tick();
    if (tick == StopwatchState::Done) return BossSkillState::ExecuteSkill();
    if (tick == StopwatchState::Running) return;
    // The tick count equals the length of fireSequence, so the counter stays within it. Raise one
    // without the other and this reads past the end.
    ShootFireball(fbList[fireSequence[run->counter++]]);
    PlaySound("FireballCast");
    ShakeCamera(0.3f);
}

void FireBoss::FireBossFireBarrageState::ShootFireball(Fireball* fireball) {
    // A ball that is already gone just wastes its tick; the rest keep their rhythm.
    if (!fireball) return;
    fireball->moveSpeed = fireballSpeed;
    fireball->attackBox->Object().SetActive(true);
    fireball->SetTimedIgnoreWalls(0.125f);
    FireExplosion::SpawnExplosion(fireball->Position());
}

// -- Flare fade

void FireBoss::FireBossFlareFadeState::OnEnter() {
    BossSkillState::OnEnter();
    // The sum of two directions, target to centre and boss to centre. With the centre at (0, 0),
    // the target at (4, 0) and her at (2, 0) it is (-6, 0), so she dashes along (-1, 0).
    targetVector = (2 * parent->stageCenter - parent->closestTargetInfo().position - parent->Position()).Normalized();
    PlayFacing("Backhand");
    WindUpFor(0.75f * StdWindupTime());
    exitTime = 2 * StdExitTime();
    SetDashStats(dashSpeed, dashDuration);
    PassThroughActors();
}

void FireBoss::FireBossFlareFadeState::ExecuteSkill() {
    if (run->isDashing) return;
    if (run->dashStarted) {
        // While she waits, nothing in run changes, so the next call comes back here and tries
        // again.
        if (!parent->WaitsForHostsLook()) ThrowFlares();
        return;
    }
    run->dashStarted = true;
    run->isDashing = true;
    BeginDash(targetVector);
    FaceAlong(targetVector);
    // 0.125 seconds at speed 32 is 4 units, which gives four pieces of trail.
    parent->CreateFireTrail(Math::ToInt(dashDuration * dashSpeed), 0.03f);
}

void FireBoss::FireBossFlareFadeState::FixedUpdate() {
    if (run->isDashing) run->isDashing = !parent->movement->DashToTarget();
}

void FireBoss::FireBossFlareFadeState::ThrowFlares() {
    parent->FaceCurrentTarget();
    PlayFacing("Backhand", 0.5f);
    parent->PlayWings("Open");
    // From here targetVector is the aim at the player and no longer the line of the dash, so the
    // flares and the hop back both depend on this call.
    UpdateTargetVector(true);
    for (const float angle : {0.0f, 90.0f, -90.0f, 45.0f, -45.0f}) CreateFlare(targetVector.Rotated(angle));
    parent->movement->moveVector = -targetVector;
    parent->movement->MoveToMoveVector(20);
    PlayFireEffect(parent->Position());
    BossSkillState::ExecuteSkill();
}

void FireBoss::FireBossFlareFadeState::CreateFlare(Vec2 direction) const {
    const auto flare =
        MakeShot<FireShuriken>(parent, FireShuriken::Template(), AttackOrigin() + direction, {}, parent->bossObjects);
    Arm(flare->attackBox);
    flare->SetTimedIgnoreWalls(0.5f);
    flare->moveVector = direction;
    flare->flyTime = 3;
    flare->moveSpeed = Math::Lerp(8, 12, currentDiffValue);
    flare->homingBias = Math::Lerp(5, 7, currentDiffValue);
    flare->homingDuration = homingDuration;
    flare->targetTrans = parent->closestTargetInfo().hurtBoxTransform;
}

void FireBoss::FireBossFlareFadeState::OnExit() {
    BossSkillState::OnExit();
    // Stops a dash that was cut short.
    parent->movement->EndMovement();
}

// -- Vacuum explosion

void FireBoss::FireBossVacuumExplosionState::OnEnter() {
    BossSkillState::OnEnter();
    parent->movement->EndMovement();
    WindUpFor(StdWindupTime());
    exitTime = 2 * StdExitTime();
    Play("Stomp");
}

void FireBoss::FireBossVacuumExplosionState::ExecuteSkill() {
    // The step is also the number of possible starts: a start of 1 takes places 1, 3, 5 and 7 of
    // the eight.
    constexpr int totalPosition = 8, countOffset = 2;
    constexpr float spawnDistance = 5;
    if (parent->WaitsForHostsLook()) return;
    BossSkillState::ExecuteSkill();
    // The base call has come first, so with no target the skill still ends, without a blast.
    if (!parent->UpdateTargetInfo()) return;

    const Vec2 centre = parent->closestTargetInfo().position;
    CreateVacuumExplosion(centre);
    // The four straight directions, or the four diagonals.
    for (int position = parent->Draws().Range(0, countOffset); position < totalPosition; position += countOffset) {
        CreateVacuumExplosion(centre + spawnDistance * Geometry::GetCirclePositionVector(totalPosition, position));
    }
    PlaySound("EarthExplosion");
    Play("Stomp", 0.5f);
    PlayFireEffect(parent->Position());
    EmitDustCircle(70, 0.5f, parent->Position());
}

void FireBoss::FireBossVacuumExplosionState::CreateVacuumExplosion(Vec2 position) const {
    const auto blast =
        MakeOwnHazard<VacuumExplosion>(VacuumExplosion::Template(), Randomize(position, 1, 1.5f, 1, parent->Draws()));
    Arm(blast->attack);
    blast->delayDuration = 2 * windupTime;
    blast->fuseDuration = windupTime;
}
