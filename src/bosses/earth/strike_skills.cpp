/*
 * Drives three skills of the earth boss: a leap that ends in a blast, a series of thrown rocks,
 * and a dash behind a drill. Each is a state that OnEnter winds up and that repeated calls then
 * carry forward, with flags in `run` making sure that one-off steps happen once. Hazards are set
 * up before they may strike: the blast warms up for the length of the flight, the rock's attack
 * box stays off until the throw, and the drill is activated as the dash starts. Leap and drill
 * change the boss himself for a while, so their OnExit restores him however the state ends.
 */
#include "areaeffects/earth/earth_drill.h"
#include "areaeffects/earth/earth_explosion.h"
#include "areaeffects/waves/earth_wave.h"
#include "attacks/projectiles/earth/boulder.h"
#include "attacks/thrown/thrown_item.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/earth/earth_boss.h"
#include "bosses/earth/earth_boss_skills.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "fx/sprites/sorting.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"

// -- Leap attack

void EarthBoss::EarthBossLeapAttackState::SetVars() {
    useTargetHurtBox = false;
    powerUpTrans = parent->spriteRenderer ? parent->spriteRenderer->Object() : parent->Object();
    // This handler stays attached between leaps, so OnLanding has to check for itself that the
    // leap is the current state.
    parent->throwScript->onLandingEventHandlers.Add(this, &EarthBossLeapAttackState::OnLanding);
    parent->throwScript->isFallingThreshold = 0.65f;
}

// Sets the flight by the wind-up: with a windupTime of 0.8 the common leap gets a base flight time
// of 1, the greater one 2.4. Only the common leap starts a wind-up here.
void EarthBoss::EarthBossLeapAttackState::OnEnter() {
    BossUltimateState::OnEnter();
    Play("JumpWindup");
    windupTime = StdWindupTime();
    ThrownItem& thrower = *parent->throwScript;
    if (!isUltimate) {
        BeginWindup(windupTime);
        exitTime = StdExitTime();
        thrower.throwHeight = 8;
        thrower.baseFlightTime = 1.25f * windupTime;
    } else {
        exitTime = 6 * StdExitTime();
        thrower.throwHeight = 10;
        thrower.baseFlightTime = 3 * windupTime;
        // The greater leap's waves scale with difficulty: at a currentDiffValue of 0 there are 5
        // waves of 50 at a rate of 0.09, at 1 there are 7 waves of 60 at 0.07. The casts cut
        // fractions off, so 0.3 still gives 5 waves (5.6).
        run->ultSpawnRate = 0.09f - 0.02f * currentDiffValue;
        run->ultWaveCount = static_cast<int>(5 + 2 * currentDiffValue);
        run->ultSpawnCount = static_cast<int>(50 + 10 * currentDiffValue);
    }
    parent->PlayEarthLoop(true);
}

// Called repeatedly: the first call that need not wait starts the leap, later ones only watch the
// flight and choose the pose. The base class takes over once the throw is complete, so the exit
// cannot begin in mid-air.
void EarthBoss::EarthBossLeapAttackState::ExecuteSkill() {
    const ThrownItem& thrower = *parent->throwScript;
    if (!run->leapStarted) {
        // Returning before leapStarted is set means that a call which has to wait simply tries
        // again next time.
        if (parent->WaitsForHostsLook()) return;
        run->leapStarted = true;
        return StartLeap();
    }
    if (thrower.throwComplete) return BossUltimateState::ExecuteSkill();
    // The exchange gives back the old flag, so "Falling" starts from its beginning once; later
    // calls get past this line to the check below. While isFalling is false the flag is left
    // untouched.
    if (thrower.isFalling && !std::exchange(run->fallStarted, true)) return Play("Falling");
    // For the last twentieth of the flight the pose is set to 0.5 on each call, which holds it
    // there until the landing.
    if (thrower.PercentComplete() >= 0.95f) Play("Falling", 0.5f);
}

// Takes the boss out of the fight for the flight: hurt box off, fall collider off, sprite on the
// "UI" layer. HasLanded reverses each of these, so a change added here needs its counterpart
// there.
void EarthBoss::EarthBossLeapAttackState::StartLeap() {
    const Vec2 from = parent->Position();
    parent->spriteRenderer->SetSortingLayer("UI");
    Play("Jumping");
    parent->hurtBoxTransform->SetActive(false);
    parent->TogglePreventFallCollider(false);
    parent->SetLeafEmitter(true, isUltimate ? 75 : 25);
    parent->dustEmitter->EmitCircle(80, 0.5f, 16, -1, from);
    parent->SpawnMovementBurstEffects({}, false, true);

    // By now the boss is already changed for flight, so leaving for want of a target relies on
    // OnExit calling HasLanded to restore him.
    if (!parent->UpdateTargetInfo()) return ExitTransition();
    // The greater leap needs a target too, but lands in the middle of the stage wherever that
    // target stands. The spot is kept in targetLocation because OnLanding uses it again.
    targetLocation = isUltimate ? parent->stageCenter : parent->closestTargetInfo().position;
    parent->throwScript->ThrowToTargetVector(targetLocation);
    parent->FaceTarget(targetLocation);
    // The blast is laid at take-off and warms up for the flight time, so that it comes due as he
    // lands. The time is read after the throw has been set up.
    CreateEarthExplosion(targetLocation, parent->throwScript->GetFlightTime());
    ShakeCamera();
    parent->PlayEarthLoop(false);
}

void EarthBoss::EarthBossLeapAttackState::CreateEarthExplosion(Vec2 position, float delay) const {
    const auto blast = MakeOwnHazard<EarthExplosion>(EarthExplosion::Template(), position);
    blast->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1, false);
    blast->warmUpTime = delay;
    blast->waveCount = 2;
    blast->attackRadius = attackRadius;
}

// A boss killed in mid-air lands as a body, with no eruption and no waves. A guest's copy, which glides after the
// host's boss, lands where the host's leap took him.
void EarthBoss::EarthBossLeapAttackState::OnLanding() {
    if (!IsCurrent() || Contains(fsm->CurrentStateName(), "Dead")) return;
    // Comes before the position is read, since the dust, the sound, the crater and the waves all
    // start from `spot`.
    parent->PutCopyAt(targetLocation);
    const Vec2 spot = parent->Position();
    parent->dustEmitter->EmitCircle(100, 1.5f, 25, -1, spot);
    Sounds::PlayAudioWithDistance("EarthExplosion", spot);
    EmitEffect("FloorCraterLarge", {1, spot});
    HasLanded();
    if (!isUltimate) return;
    parent->OverdriveBurst(80);
    CreateEarthWaves(spot);
}

// Runs on landing and again from OnExit, so a full leap calls it twice. It only sets fixed values,
// so the second call changes nothing but the restarted "Landing" pose.
void EarthBoss::EarthBossLeapAttackState::HasLanded() const {
    parent->spriteRenderer->SetSortingLayer("Actor");
    Play("Landing");
    parent->hurtBoxTransform->SetActive(true);
    parent->TogglePreventFallCollider(true);
    parent->SetLeafEmitter(false, 0);
}

// Sends ultWaveCount waves outward, each starting 3 units from the landing spot along its own
// direction on the circle. The counts and the rate come from the values OnEnter worked out for
// this run.
void EarthBoss::EarthBossLeapAttackState::CreateEarthWaves(Vec2 position) {
    for (int i = 0; i < run->ultWaveCount; ++i) {
        const Vec2 direction = Geometry::GetCirclePositionVector(run->ultWaveCount, i);
        // Overwrites the state's aim for each wave, so after the loop it holds the last wave's
        // direction and no longer points at the target.
        targetVector = direction;
        const auto wave = MakeOwnHazard<EarthWave>(EarthWave::Template(), position + 3 * direction);
        wave->SetSkillData(parent->skillCategory, ultSkillID, -1, false, false);
        wave->moveVector = direction;
        wave->targetGroup = parent->targetGroup;
        wave->homingRange = parent->alertRadius;
        wave->homingDelay = 0.25f;
        wave->homingBias = run->ultHomingBias;
        wave->maxWaveCount = run->ultSpawnCount;
        wave->waveStartDelay = 0;
        wave->lerpSpacing = true;
        wave->lerpSpacingTime = 2;
        // With lerpSpacing on, the gaps start at an eighth of a unit and widen to a full one over
        // a lerpSpacingTime of 2, so each wave is dense near the boss and loose farther out.
        wave->initSpacing = 0.125f;
        wave->spacing = 1;
        wave->stopLayerMask = {};
        wave->ignoreWaveCollisions = true;
        wave->spawnRate = run->ultSpawnRate;
        wave->disableCastingCircle = true;
    }
    ShakeCamera();
    Sounds::PlayAudioWithDistance("EarthCrumble", parent->Position());
}

// Left in mid-air, by death among others, he is put back on the ground as he would have landed.
void EarthBoss::EarthBossLeapAttackState::OnExit() {
    BossUltimateState::OnExit();
    HasLanded();
    // StartLeap has already ended the loop in a full leap; this covers a state left during the
    // wind-up, when the loop from OnEnter is still playing.
    parent->PlayEarthLoop(false);
}

// -- Rock throw

EarthBoss::EarthBossRockThrowState::EarthBossRockThrowState(std::string stateName, FSM* parentFSM, Boss* owner)
    : BossSkillState(std::move(stateName), parentFSM, owner) {
    useTargetHurtBox = false;
    // The rock will rise by the attack origin's offset from its parent, read once at construction.
    // Without an attack origin riseVector keeps its initial value.
    if (owner->attackOriginTrans) riseVector = owner->attackOriginTrans->LocalPosition();
}

// Winds up the first rock and makes it at once if no wait is needed. Speed grows with difficulty,
// from 32 at 0 to 40 at 1, and punchDelay is half the wind-up, so it must be worked out after
// WindUpFor.
void EarthBoss::EarthBossRockThrowState::OnEnter() {
    BossSkillState::OnEnter();
    WindUpFor(StdWindupTime());
    run->punchDelay = 0.5f * windupTime;
    run->rockSpeed = 32 + 8 * currentDiffValue;
    PlayAnim(false);
    HandleRockSpawnMove();
}

// Makes the rock of this round if there is none yet, then lifts it from spawnPosition to
// readyPosition by the share of the wind-up gone by. With a riseVector of (0, 2) and a share of
// 0.5 it hangs one unit up.
void EarthBoss::EarthBossRockThrowState::HandleRockSpawnMove() {
    if (!run->rockCreated) {
        // Nothing has been changed at this point, so a waiting call leaves rockThrown true from
        // the round before, and ExecuteSkill cannot throw a rock that was not made.
        if (parent->WaitsForHostsLook()) return;
        run->rockCreated = true;
        run->rockThrown = false;
        ++run->currentSpawnCount;
        CreateRock();
    }
    // Empty when no boulder was obtained, and after ThrowRock has let go of it, so a flying rock
    // is not pulled back to its ready place.
    if (!run->currentBoulder) return;
    if (run->currentBoulder->rigidbody2D)
        run->currentBoulder->rigidbody2D->MoveTo(
            Lerp(run->spawnPosition, run->readyPosition, Math::Clamp01(windupTimer.Share())));
    // Only the first rock holds the wind-up pose from here; for later ones the punch already
    // playing is left alone.
    if (run->currentSpawnCount == 1) PlayAnim(false);
}

// Aims afresh for each rock and turns the boss that way. The aim stays in targetVector, which
// ThrowRock uses for the flight, so a target that moves while the rock rises is not followed.
void EarthBoss::EarthBossRockThrowState::CreateRock() {
    UpdateTargetVector(true, true);
    const Vec2 currentPosition = parent->Position();
    parent->FaceTarget(currentPosition + targetVector);
    run->spawnPosition = currentPosition + spawnRange * targetVector;
    run->readyPosition = run->spawnPosition + riseVector;
    run->currentBoulder = MakeOwnHazard<Boulder>(Boulder::Template(), run->spawnPosition);
    if (run->currentBoulder) {
        run->currentBoulder->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1);
        run->currentBoulder->attackBox->knockbackOverwriteVector = targetVector;
        // A rising rock must not strike anyone; ThrowRock turns the attack box on again.
        run->currentBoulder->attackBox->Object().SetActive(false);
        run->currentBoulder->moveSpeed = run->rockSpeed;
        run->currentBoulder->rotationsPerSecond = 0;
        run->currentBoulder->SetMode(BoulderType::Cube);
    }
    const Vec2 spot = run->spawnPosition;
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(40, 0.5f, -1, -1, spot);
    EmitEffect("FloorCrackEmitter", {1, spot});
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({2, spot, RockDebrisEmitter::SmallCircleExplosionOverride});
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        chunks->EmitSingle({4, spot, RockMedDebrisEmitter::SmallCircleExplosionOverride});
    Sounds::PlayAudioWithDistance("EarthCrumble", currentPosition);
    ShakeCamera();
    CountVolley();
}

// Throws the risen rock on the first call of a round, then waits punchDelay and raises the next
// with half the wind-up. With a windupTime of 1 and three rocks, throws fall at about 1, 2 and 3.
// After the last one the base class ends the skill without that wait.
void EarthBoss::EarthBossRockThrowState::ExecuteSkill() {
    if (!std::exchange(run->rockThrown, true)) {
        PlayAnim(true);
        ThrowRock();
        punchTimer.Begin(run->punchDelay);
    }
    if (run->currentSpawnCount >= maxSpawnCount) return BossSkillState::ExecuteSkill();
    if (punchTimer.Running()) return;
    run->rockCreated = false;
    // Has to come before HandleRockSpawnMove, which reads the timer's share: the finished wind-up
    // would put the new rock at its ready place at once.
    BeginWindup(0.5f * windupTime);
    HandleRockSpawnMove();
}

void EarthBoss::EarthBossRockThrowState::ThrowRock() {
    if (!run->currentBoulder) return;
    run->currentBoulder->pointTowardMoveVector = true;
    run->currentBoulder->moveVector = targetVector;
    run->currentBoulder->attackBox->Object().SetActive(true);
    // The boulder has existed since it began to rise, so its flight time is renewed as the flight
    // really begins.
    run->currentBoulder->RefreshFlightTime();
    using enum FacingDirection;
    switch (parent->facingDirection) {
        case Up: run->currentBoulder->SetMode(BoulderType::FistUp); break;
        case Right: run->currentBoulder->SetMode(BoulderType::FistRight); break;
        case Left: run->currentBoulder->SetMode(BoulderType::FistLeft); break;
        default: run->currentBoulder->SetMode(BoulderType::FistDown); break;
    }
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({5, run->currentBoulder->Position(), RockDebrisEmitter::SmallCircleFastExplosionOverride});
    DashAirBurst::Spawn(run->readyPosition, targetVector, false);
    Sounds::PlayAudioWithDistance("RockPunchImpact", parent->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(0.5f, 0.6f));
    Sounds::PlayAudioWithDistance("RockForm", parent->Position());
    ShakeCamera();
    // Gives up the hold on the boulder, which from here moves by its own moveVector and moveSpeed.
    run->currentBoulder = nullptr;
}

void EarthBoss::EarthBossRockThrowState::PlayAnim(bool switchAnim) {
    const std::string_view punch = forehandAnim ? animOption1 : animOption0;
    if (windupTimer.Running()) return PlayFacing(punch);
    PlayFacing(punch, animActiveTime);
    // Changes hands after the pose is played, so the next punch uses the other arm. The flag lives
    // outside `run` and carries over to the next use of the skill; during a wind-up this line is
    // not reached.
    if (switchAnim) forehandAnim = !forehandAnim;
}

// -- Drill attack

void EarthBoss::EarthBossDrillAttackState::OnEnter() {
    // The aim and facing are settled once on entry: the clip name, dash, drill and dust angle all
    // derive from them. The wind-up shortens with difficulty, from 0.75 at 0 to 0.4 at 1.
    BossSkillState::OnEnter();
    punchAnimStr = "Punch" + EnumName(parent->facingDirection);
    PlayAnim(0);
    BeginWindup(0.75f - 0.35f * currentDiffValue);
    exitTime = StdExitTime();
    parent->movement->dashVector = targetVector;
    CreateDrill();
    // Dust flies against the dash: an aim of 90 degrees gives 270.
    run->dustEmitAngle = Geometry::GetRotationAngle(targetVector) + 180;
    dustTimer.BeginTicks(100, 0.1f, 0.1f);
}

void EarthBoss::EarthBossDrillAttackState::PlayAnim(float normalizedTime) const {
    PlayDirectional(parent->anim, punchAnimStr, normalizedTime);
}

void EarthBoss::EarthBossDrillAttackState::CreateDrill() {
    currentEarthDrill = MakeOwnHazard<EarthDrill>(EarthDrill::Template(), parent->Position());
    if (!currentEarthDrill) return;
    currentEarthDrill->followTransform = parent->rightHandTrans ? parent->rightHandTrans : parent->Object();
    currentEarthDrill->attack->SetAttackInfo(parent->skillCategory, skillID, 1);
    currentEarthDrill->attack->knockbackOverwriteVector = targetVector;
    // Removing first keeps the handler attached just once, even on a drill that still carries it.
    currentEarthDrill->attack->entityCollisionEventHandlers.Remove(this, &EarthBossDrillAttackState::OnTargetHit);
    currentEarthDrill->attack->entityCollisionEventHandlers.Add(this, &EarthBossDrillAttackState::OnTargetHit);
    // Adding two unit vectors points the drill halfway between the aim and the facing: facing at 0
    // degrees and aim at 40 give 20. Opposite vectors cancel to zero, which has no angle, hence
    // the plain rotation below.
    const Vec2 aim = (targetVector + GetFacingDirectionVector(parent->facingDirection)).Normalized();
    currentEarthDrill->Object().SetLocalRotation(aim == Vec2::Zero ? Quat{}
                                                                   : Quat::FromAngle(Geometry::GetRotationAngle(aim)));
    if (currentEarthDrill->spriteSorter) {
        const FacingDirection facing = parent->facingDirection;
        currentEarthDrill->spriteSorter->yValueOffset = facing == FacingDirection::Up     ? -3.0f
                                                        : facing == FacingDirection::Down ? -2.75f
                                                                                          : -2.25f;
    }
}

// Steps through charge, dash and ending, one stage per call. A miss goes from the dash straight to
// the exit wait; a hit first grinds, then adds a finishing punch. FixedUpdate and OnTargetHit move
// it on by setting the flags read here.
void EarthBoss::EarthBossDrillAttackState::Update() {
    if (dustTimer.Tick() == StopwatchState::Ready) parent->dustEmitter->EmitDirBurst(10, run->dustEmitAngle);
    if (!run->chargeUpComplete) {
        PlayAnim(0);
        if (windupTimer.Running()) return;
        run->chargeUpComplete = true;
        return PlayAnim(1);
    }
    if (!run->dashInitiated) {
        run->dashInitiated = run->isDashing = true;
        parent->ToggleFloorContact(false);
        parent->SpawnMovementBurstEffects(targetVector, true, true);
        parent->SetLeafEmitter(true, 25);
        if (currentEarthDrill) currentEarthDrill->Activate();
        return PlayAnim(0.33f);
    }
    if (run->isDashing && !run->targetHit) return PlayAnim(0.33f);
    if (run->targetHit && !run->drillStopped) {
        dustTimer.Stop();
        // The grind that OnTargetHit started must run out first. Then one call restarts the punch,
        // and later calls wait until it has played to 0.35 before the blow lands.
        if (currentEarthDrill && currentEarthDrill->hitIntervalRunning) return;
        if (!std::exchange(run->finalHit, true)) return PlayAnim(0);
        if (!AnimPlayed(parent->anim, 0.35f)) return;
        // The finishing punch strikes afresh whom the drill has ground.
        if (currentEarthDrill) {
            currentEarthDrill->attack->ChangeAttackInfoLevel(2);
            currentEarthDrill->Activate();
            if (currentEarthDrill->attack->collider) currentEarthDrill->attack->collider->Rearm();
        }
        run->drillStopped = true;
        // Starts the exit wait again from the finishing blow, as the one begun in DashStopped may
        // have run out during the grind.
        exitTimer.Begin(exitTime);
        return;
    }
    if (run->drillStopped && exitTimer.Done()) ExitTransition();
}

void EarthBoss::EarthBossDrillAttackState::FixedUpdate() {
    // The order of the tests matters: DashToTarget is called only while a dash is on and nobody
    // has been hit. Its true result ends the dash as a miss, and drillStopped then lets Update
    // skip the grind.
    if (!run->isDashing || run->targetHit || !parent->movement->DashToTarget()) return;
    run->isDashing = false;
    dustTimer.Stop();
    run->drillStopped = true;
    DashStopped();
}

void EarthBoss::EarthBossDrillAttackState::OnTargetHit(Entity* entity) {
    // Only the first player struck counts; other entities and later contacts change nothing, so
    // the drill goes on through them.
    if (run->targetHit || !entity || !dynamic_cast<Player*>(entity)) return;
    run->isDashing = false;
    run->targetHit = true;
    DashStopped();
    if (currentEarthDrill) currentEarthDrill->StartInterval();
}

// Shared by hit and miss. It starts the exit wait in both cases, but Update leaves only once
// drillStopped is set as well.
void EarthBoss::EarthBossDrillAttackState::DashStopped() {
    parent->movement->EndMovement();
    parent->ToggleFloorContact(true);
    parent->SetLeafEmitter(false, 0);
    ShakeCamera();
    exitTimer.Begin(exitTime);
}

void EarthBoss::EarthBossDrillAttackState::OnExit() {
    BossSkillState::OnExit();
    parent->ToggleFloorContact(true);
    parent->SetLeafEmitter(false, 0);
    // The member is emptied before the drill is handled, and the handler removed before Reset, so
    // the drill cannot report a hit to a state that has been left.
    if (const Ref<EarthDrill> drill = std::exchange(currentEarthDrill, nullptr)) {
        drill->attack->entityCollisionEventHandlers.Remove(this, &EarthBossDrillAttackState::OnTargetHit);
        drill->Reset();
    }
}
