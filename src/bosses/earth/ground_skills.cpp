/*
 * Runs the four skills that raise the ground or lob poison: a ring of bombs, lines of pillars, a
 * dash into a clap, and a row of walls. Each OnEnter sets the wind-up and exit times and starts
 * what shows early. In the first three, ExecuteSkill is then called again and again, with flags in
 * Run marking the steps already taken, until it hands over to BossSkillState::ExecuteSkill to
 * finish. The wall skill drives its own stages from Update instead. OnExit undoes lasting changes
 * to the boss, since a skill can end before its last step.
 */
#include "areaeffects/earth/earth_clap.h"
#include "areaeffects/waves/pillar_wave.h"
#include "attacks/thrown/thrown_poison.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "bosses/earth/earth_boss.h"
#include "bosses/earth/earth_boss_skills.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "rooms/destructibles/knockback_wall.h"

// -- Poison bomb

void EarthBoss::EarthBossPoisonBombState::OnEnter() {
    BossSkillState::OnEnter();
    Play("Clap");
    parent->PlayEarthLoop(true);
    WindUpFor(0.75f * StdWindupTime());
    exitTime = 2 * StdExitTime();
    // The ticks start with the wind-up, not with the first throw, which is why they are waiting
    // when ExecuteSkill begins.
    spawnTimer.BeginTicks(maxSpawnCount, spawnDelay, 0);
    // The ring starts at a random place and then goes round in order: a draw of 4 throws at 4, 5,
    // 0, 1, 2, 3.
    run->spawnIndex = parent->Draws().Range(0, maxSpawnCount);
}

// The ticks pile up during the wind-up, and the bombs then go on successive frames.
void EarthBoss::EarthBossPoisonBombState::ExecuteSkill() {
    // The target is looked up once, and all the bombs are aimed round that one spot even if the
    // player moves on. While the host's look is awaited the flag stays unset, so the next call
    // tries again.
    if (!run->targetLocked) {
        if (parent->WaitsForHostsLook()) return;
        run->targetLocked = true;
        if (!parent->UpdateTargetInfo() || !parent->HasLiveTarget()) return ExitTransition();
        targetLocation = parent->LookAtTarget(false);
    }
    switch (spawnTimer.Tick()) {
        case StopwatchState::Done: parent->PlayEarthLoop(false); return BossSkillState::ExecuteSkill();
        case StopwatchState::Running: return;
        case StopwatchState::Ready: break;
    }
    Play("Clap", 0.75f);
    // Six spots at a radius of 3 lie 3 apart, and each bomb has an attack radius of 1.5, so
    // neighbouring blasts just meet. The middle 1.5 stays clear of them.
    ThrowBomb(targetLocation + spawnRange * Geometry::GetCirclePositionVector(maxSpawnCount, run->spawnIndex));
    run->spawnIndex = (run->spawnIndex + 1) % maxSpawnCount;
    PlaySound("StandardThrow");
}

// A spot over a pit is left out.
void EarthBoss::EarthBossPoisonBombState::ThrowBomb(Vec2 position) {
    // A spot left out has still used its tick, so a ring with one spot over a pit throws five
    // bombs and takes as long as six.
    if (!SpaceQueries::CheckCircle(position, 0.25f, ChaosCollisions::layerPit)) return;
    currentPoisonBomb = MakeOwnHazard<PoisonBomb>(PoisonBomb::Template(), AttackOrigin());
    if (!currentPoisonBomb) return;
    currentPoisonBomb->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1);
    currentPoisonBomb->targetPosition = position;
    // With no random offset, the bombs keep to the even ring worked out by the caller.
    currentPoisonBomb->randomOffset = 0;
    currentPoisonBomb->rotationCount = 1;
    currentPoisonBomb->explosionDelay = windupTime;
    currentPoisonBomb->poisonDuration = bombPoisonDuration;
    currentPoisonBomb->poisonType = PoisonType::Purple;
    currentPoisonBomb->attackRadius = bombAttackRadius;
    CountVolley();
}

void EarthBoss::EarthBossPoisonBombState::OnExit() {
    BossSkillState::OnExit();
    // Needed as well as the stop in ExecuteSkill, which is not reached when the target is gone or
    // the skill is cut short.
    parent->PlayEarthLoop(false);
}

// -- Earth pillar

void EarthBoss::EarthBossEarthPillarState::SetVars() {
    useTargetHurtBox = false;
    // Five waves are what one run uses: two flanks and three lines.
    parent->CreateBossPool<PillarWave>(PillarWave::Template(), poolSize);
    SetBossPoolVars();
}

void EarthBoss::EarthBossEarthPillarState::SetBossPoolVars() const {
    for (int i = 0; i < poolSize; ++i) {
        // Each pass sets up the wave that the pool hands out next, so the settings shared by
        // flanks and lines are made once here. What differs is set in CreatePillarWave.
        const Ref<PillarWave> wave = parent->GetBossPoolItem<PillarWave>();
        if (!wave) return;
        wave->SetColumnCount(pillarCount);
        // With the first pillar at the origin, 25 of them 1.5 apart reach 36 units.
        wave->spacing = pillarSpacing;
        wave->spawnAtOrigin = true;
        wave->spawnRate = pillarSpawnRate;
        // A stopped wave must survive, because the pool lends it out again.
        wave->destroyWaveOnStop = false;
        wave->stopLayerMask = ChaosCollisions::layerPit;
        wave->StopWave(true);
    }
}

void EarthBoss::EarthBossEarthPillarState::OnEnter() {
    BossSkillState::OnEnter();
    Play("PBAoE");
    parent->PlayEarthLoop(true);
    WindUpFor(StdWindupTime());
    exitTime = 2.5f * StdExitTime();
    spawnTimer.BeginTicks(spawnCount, 1.5f * windupTime, windupTime);
    const float distance = Distance(parent->Position(), parent->closestTargetInfo().position);
    // The nearer the player, the wider the flanks open. The weight is 0.65 at no distance, 0.5 at
    // 5 units, and 0.35 from 10 units on, where the share is capped at 1.
    run->perpendWeight = Math::Lerp(0.65f, 0.35f, std::min(0.1f * distance, 1.0f));
    run->perpendVector = Geometry::GetPerpendicular(targetVector, false) * run->perpendWeight;
}

void EarthBoss::EarthBossEarthPillarState::EmitDust() {
    // Called from both the wind-up and ExecuteSkill, so the dust still comes if the clip reaches
    // 0.7 late. The flag keeps it to one burst.
    if (run->animDustEmitted || !AnimPlayed(parent->anim, 0.7f)) return;
    run->animDustEmitted = true;
    parent->dustEmitter->EmitCircle(80, 1.25f, -1, -1, parent->Position());
}

// Two flanks sweep in from behind him, then three lines run at the players, each at one freshly drawn.
void EarthBoss::EarthBossEarthPillarState::ExecuteSkill() {
    EmitDust();
    if (!std::exchange(run->offsetPillarsSpawned, true)) {
        // The flanks start 5 units behind him and slant outwards. At a weight of 0.5 they run at
        // 45 degrees and pass him 5 units to either side.
        const Vec2 behind = parent->Position() - 5 * targetVector;
        const Vec2 ahead = targetVector * (1 - run->perpendWeight);
        CreatePillarWave(behind, ahead - run->perpendVector, true);
        CreatePillarWave(behind, ahead + run->perpendVector, true);
    }
    // A guest's copy takes the host's look at the player before it takes the line's tick.
    if (TimerService::GetRemainingCharges(spawnTimer.Id()) > 0 && parent->WaitsForHostsLook()) return;
    // A tick that is ready is spent by this call, so waiting for the host has to come before it,
    // or a line would be lost.
    switch (spawnTimer.Tick()) {
        case StopwatchState::Done: return BossSkillState::ExecuteSkill();
        case StopwatchState::Running: return;
        case StopwatchState::Ready: break;
    }
    // The aim is taken anew for each line, so the three follow a player who moves between them.
    UpdateTargetVector(true, true);
    CreatePillarWave(parent->Position() + 1.5f * targetVector, targetVector, false);
}

void EarthBoss::EarthBossEarthPillarState::CreatePillarWave(Vec2 position, Vec2 direction, bool isOffset) {
    currentPillarWave = parent->GetBossPoolItem<PillarWave>();
    if (!currentPillarWave) return;
    currentPillarWave->SetPosition(position);
    currentPillarWave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
    // The flank directions are sums of two weighted vectors and come out shorter than one: at a
    // weight of 0.5 the length is about 0.71.
    currentPillarWave->moveVector = direction.Normalized();
    currentPillarWave->pillarSpawnDelay = isOffset ? 0.125f : 0.5f;
    // Flank pillars stand four times as long as those of the straight lines, and so go on hemming
    // the player in while the lines arrive.
    currentPillarWave->pillarDestroyDelay = isOffset ? 4 * windupTime : windupTime;
    // The wave is borrowed and still carries its last run, so it is reset after its new place,
    // attack and direction are set.
    currentPillarWave->ResetWave();
    CountVolley();
}

void EarthBoss::EarthBossEarthPillarState::OnExit() {
    BossSkillState::OnExit();
    parent->PlayEarthLoop(false);
}

// -- Earth clap

void EarthBoss::EarthBossEarthClapState::OnEnter() {
    BossSkillState::OnEnter();
    animStr = "Swing" + EnumName(parent->facingDirection);
    WindUpFor(StdWindupTime());
    exitTime = 2 * StdExitTime();
    CreateEarthClap();
    parent->dustEmitter->EmitCircle(40, 1, -1, -1, parent->Position());
    PlaySound("EarthRumble");
}

void EarthBoss::EarthBossEarthClapState::CreateEarthClap() {
    // The rotator is made on first use and kept for later runs, which just move it.
    if (!clapRotator) {
        clapRotator = SceneObject::Create("EarthClapRotator", parent->bossObjects.Get());
        if (clapRotator) clapRotator->SetPosition(parent->Position());
    }
    if (!clapRotator) return;
    clapRotator->SetPosition(AttackOrigin());
    // Last run's turn and mirroring are cleared before the clap is made under the rotator. The
    // whole is then turned to the target below.
    clapRotator->SetLocalRotation({});
    clapRotator->SetLocalScale(Vec3::One);
    currentEarthClap = Instantiate<EarthClap>(EarthClap::Template(), {.parent = clapRotator.Get()});
    if (currentEarthClap) {
        currentEarthClap->SetAttack(parent->skillCategory, skillID, targetVector);
        currentEarthClap->explodeTime = 0.75f * windupTime;
        currentEarthClap->anim->Play("LeftClapWindup", 0);
        currentEarthClap->Object().SetLocalPosition(Vec2::Zero);
        KeepMade(currentEarthClap->Object());
        CountVolley();
    }
    clapRotator->SetLocalRotation(Quat::FromAngle(Geometry::GetRotationAngle(targetVector)));
    const bool left = parent->facingDirection == FacingDirection::Left;
    // Facing left mirrors the hands on top of the turn.
    clapRotator->SetLocalScale(Vec3(left ? -1.0f : 1.0f, 1, 1));
}

void EarthBoss::EarthBossEarthClapState::ExecuteSkill() {
    if (!run->dashStarted) {
        if (parent->WaitsForHostsLook()) return;
        run->dashStarted = true;
        UpdateTargetVector(true, true);
        if (!parent->HasLiveTarget()) return ExitTransition();
        parent->movement->dashVector = targetVector;
        const float speed = parent->movement->dashSpeedStat.CurrentValue();
        // He stops 2.5 units short of the player. From 7.5 units away at a speed of 10, the reach
        // is 5 and the dash lasts 0.5 s. A speed of zero gives no dash time instead of a division
        // by zero.
        const float reach = Distance(parent->Position(), parent->closestTargetInfo().position) - shortOfTarget;
        dashDurationMod->modValue = speed > 0 ? reach / speed : 0;
        parent->movement->dashDurationStat.AddMod(dashDurationMod);
        // Remembered so that OnExit takes the modifier off just when it was put on.
        run->modAdded = true;
        parent->movement->dashTimer = dashDurationMod->modValue;
        parent->ToggleFloorContact(false);
        parent->SpawnMovementBurstEffects(targetVector, true, false);
        parent->SetLeafEmitter(true, 25);
    }
    PlayFacing(animStr, 0.25f);
    // The dash itself runs in FixedUpdate. Until that sets the flag, each call ends here.
    if (!run->dashComplete) return;
    PlayFacing(animStr, 0.33f);
    BossSkillState::ExecuteSkill();
}

void EarthBoss::EarthBossEarthClapState::FixedUpdate() {
    if (!run->dashStarted || run->dashComplete) return;
    // The hands travel with him through the dash, and close as it ends.
    if (clapRotator) clapRotator->SetPosition(AttackOrigin());
    if (!parent->movement->DashToTarget()) return;
    run->dashComplete = true;
    if (currentEarthClap) currentEarthClap->anim->Play("LeftClap", 0);
    parent->SetLeafEmitter(false, 0);
}

void EarthBoss::EarthBossEarthClapState::OnExit() {
    BossSkillState::OnExit();
    if (std::exchange(run->modAdded, false)) parent->movement->dashDurationStat.RemoveMod(dashDurationMod);
    // The dash lifts his floor contact and starts the leaves, so both are put back here in case it
    // was broken off midway.
    parent->ToggleFloorContact(true);
    parent->SetLeafEmitter(false, 0);
}

// -- Wall wave

void EarthBoss::EarthBossWallWaveState::OnEnter() {
    BossSkillState::OnEnter();
    parent->movement->EndMovement();
    Play("PBAoE");
    // The wind-up time is set directly, as Update times its own stages with summonTimer and
    // punchTimer.
    windupTime = StdWindupTime();
    exitTime = StdExitTime();
    summonTimer.Begin(windupTime);
    SummonWall();
}

void EarthBoss::EarthBossWallWaveState::SummonWall() {
    const Vec2 along = targetVector;
    const Vec2 step(-along.y, along.x);
    // The row is centred on the aim: floor(5 * 0.5) = 2 steps to one side, then one step per wall.
    // Aiming along (1, 0) from (0, 0), the walls stand at x = 1.5 and y = -2, -1, 0, 1, 2.
    Vec2 spot = parent->Position() + spawnDistance * along - step * std::floor(wallCount * 0.5f);
    for (int i = 0; i < wallCount; ++i, spot += step) {
        const auto wall = MakeOwnHazard<KnockbackWall>(KnockbackWall::Template(), spot);
        // The loop still moves the spot on, so a wall that could not be made leaves a gap and the
        // others keep their places.
        if (!wall) continue;
        if (wall->attack) wall->attack->SetAttackInfo(parent->skillCategory, KnockbackWall::skillID, 1);
        wall->lifeTime = 1.5f;
        wall->castTime = windupTime;
        wall->rootTime = 2;
        // The walls stand side by side and are struck together, so they must not react to one
        // another.
        wall->SetIgnoreWallToWallCollisions(true);
        wall->spawnExplosionOnDestroy = true;
        wall->destroyOnImpact = false;
        wall->SetIsRooted(true);
        run->walls.push_back(wall);
    }
    // The row counts as one volley, where each poison bomb counts as its own.
    CountVolley();
}

// The walls rise as the summoning ends, and fly as the punch lands.
void EarthBoss::EarthBossWallWaveState::Update() {
    // Three stages follow one another, each closed by its flag or timer. With a wind-up of 0.6 s
    // the ground shakes at 0.6 s, the walls fly at about 1.2 s, and the exit time runs from there.
    if (!run->summoned) {
        if (summonTimer.Running()) return;
        run->summoned = true;
        Play("PBAoE", 1);
        ShakeCamera();
        return punchTimer.Begin(windupTime);
    }
    if (!run->punched) {
        if (punchTimer.Running()) {
            // The arm starts moving halfway through the second wait, so that the blow meets the
            // launch.
            if (punchTimer.Share() > 0.5f) PlayFacing("Punch");
            return;
        }
        run->punched = true;
        PlayFacing("Punch", 0.33f);
        PlaySound("GroundSlam");
        // The walls fly along the aim they were raised on, as nothing in this method changes it.
        // One destroyed in the meantime is passed over.
        for (const Ref<KnockbackWall>& wall : run->walls)
            if (wall) wall->WallStruck(targetVector, parent->skillCategory, wallDamage, wallForce);
        exitTimer.Begin(exitTime);
        return;
    }
    if (exitTimer.Done()) ExitTransition();
}
