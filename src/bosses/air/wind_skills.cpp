/*
 * Four attacks of the air boss, each a state built on BossSkillState: twisters thrown from an
 * orbit, a pulling vortex, paired pressure waves, and balls burst by arrows. OnEnter sets the
 * timings and the wind-up pose, and ExecuteSkill carries the attack out. Where that takes several
 * steps, ExecuteSkill is entered repeatedly, finds its place from the flags in run and from
 * timers, and calls the base ExecuteSkill once the last step is done. A state with its own OnExit
 * uses it to drop what it still holds, so that an attack cut short ends there as well.
 */
#include "areaeffects/air/pulling_vortex.h"
#include "areaeffects/air/tornado.h"
#include "areaeffects/waves/pressure_wave.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/air/wind_arrow_ball.h"
#include "attacks/projectiles/projectile.h"
#include "bosses/air/air_boss.h"
#include "bosses/air/air_boss_skills.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/motion/gravity_effector.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/util/particle_settings.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/trails.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"
#include "player/player.h"

class FSM;

namespace {

// The vortex's swirl lies in the world behind those it pulls in.
constexpr ParticleSystemOverride vortexOverride{.sortingLayer = "Shadow", .simulationSpace = SimulationSpace::World};

// The caller's reference is emptied before the effect is stopped, so a second call on the same one
// does nothing. With clear set, the particles already out vanish too; without it they are left to
// fade.
void StopEffect(Ref<ParticleEffect>& effect, bool clear) {
    const Ref<ParticleEffect> held = std::exchange(effect, nullptr);
    if (!held) return;
    held->Stop();
    if (clear) held->ClearAll();
}

// A vector shorter than 0.00001 gives zero instead of being normalized, so two points that
// coincide yield no direction rather than a division by nothing.
Vec2 UnitOrZero(Vec2 vector) { return vector.Length() < 0.00001f ? Vec2::Zero : vector.Normalized(); }

}  // namespace

// -- Twister slide

void AirBoss::AirBossTwisterSlideState::OnEnter() {
    BossSkillState::OnEnter();
    parent->ToggleFloorContact(false);
    // The cap comes before the 0.125 s that a crossing of the stage adds below, so the longest
    // wind-up is 0.6875 s.
    windupTime = std::min(StdWindupTime(), 0.5625f);
    exitTime = 2 * StdExitTime();
    // At a difficulty value of 0 a twister moves at 24 and is given 2.5 s before its stop; at 1 it
    // moves at 32 and is given 1.75 s.
    twisterSpeed = 24 + 8 * currentDiffValue;
    twisterTime = 2.5f - 0.75f * currentDiffValue;

    // He goes to the side of the arena away from his target.
    const TargetInfo& target = parent->closestTargetInfo();
    const Vec2 middle = parent->stageCenter;
    // Without a target his own place stands in for it, so he heads for the half he is not in. A
    // target exactly on the middle line sends him left.
    moveStageRight = (target ? target.position.x : parent->Position().x) < middle.x;
    currentPosition = parent->Position();
    orbitPos = middle + Vec2(moveStageRight ? pivotOffset : -pivotOffset, 0);
    moveVec = UnitOrZero(currentPosition - orbitPos);
    // The orbit starts at the distance he already has from the pivot, so that he does not jump on
    // the first step. FixedUpdate then draws this radius towards holdRadius.
    orbitRadius = parent->movement->orbitRadius = Distance(currentPosition, orbitPos);
    moveAcrossStage = moveStageRight ? currentPosition.x < middle.x : currentPosition.x > middle.x;
    if (moveAcrossStage) windupTime += 0.125f;
    easeInTimer.Begin(easeInTime);
    orbitCC = moveStageRight ? currentPosition.y > middle.y : currentPosition.y < middle.y;
    parent->movement->InitOrbitAngle(moveVec, orbitCC);
    targetTrans = target.hurtBoxTransform;

    // The timer takes windupTime as it stands here, so every change to it has to come before this
    // line.
    shotTimer.BeginTicks(shotCount, shotInterval, windupTime);
    Play("FlyingCharge", 0);
    // He faces back across the arena, against the way he moves.
    FaceAlong(moveStageRight ? Vec2::Left : Vec2::Right, 2);
    PlayHandEffect(leftTwisterEffect, parent->leftHandTrans);
    PlayHandEffect(rightTwisterEffect, parent->rightHandTrans);
    Sounds::PlayAudioWithDistance("WindBuildup", parent->Position());
}

void AirBoss::AirBossTwisterSlideState::PlayHandEffect(Ref<ParticleEffect>& effect,
                                                       const Ref<SceneObject>& hand) const {
    // With no such hand the effect reference is left as it was, and the throws go on without a
    // ball of wind.
    if (!hand) return;
    effect = PlayEffect("WindCuttingBallEffect", {.emissionRate = twisterEmitRate,
                                                  .position = hand->Position(),
                                                  .overrides = ParticleEffectOverrides::StartColorAlpha0p75,
                                                  .followTransform = hand});
}

// He eases within 0.3 s to his place beside the pivot and holds it while he throws.
void AirBoss::AirBossTwisterSlideState::FixedUpdate() {
    // After the last throw the orbit must stop steering him, or it would fight the movement that
    // ExecuteSkill starts along moveVector.
    if (run->moveCompleted) return;
    orbitLerpValue = Math::Clamp01(easeInTimer.Share());
    // Radius and speed grow with the same share: halfway through the ease-in he is midway between
    // his first radius and holdRadius, at half of orbitSpeed.
    parent->movement->orbitRadius = Math::Lerp(orbitRadius, holdRadius, orbitLerpValue);
    parent->movement->orbitSpeed = orbitSpeed * orbitLerpValue;
    parent->movement->OrbitTarget(orbitPos, true);
}

// Each call asks shotTimer what is due: a throw when it is ready, the pose between throws while it
// runs, and the departure when it is done.
void AirBoss::AirBossTwisterSlideState::ExecuteSkill() {
    const Ref<Animator> anim = parent->anim;
    switch (shotTimer.Tick()) {
        case StopwatchState::Ready:
            // A tick without a target throws nothing and leaves the shot count and the swinging
            // hand as they were.
            if (!targetTrans) return;
            atkPosition = Vec3(AttackOrigin(), 0);
            CreateTwister(AttackOrigin(), UnitOrZero(targetTrans->Position() - AttackOrigin()));
            CountVolley();
            // This has to run before shotCounter goes up, since it reads the number of the throw
            // just made, counted from 0.
            HandleBallEffect();
            Play(run->useForehand ? "FlyingForehand" : "FlyingBackhandAlt", 0.5f);
            run->useForehand = !run->useForehand;
            ++run->shotCounter;
            return;
        case StopwatchState::Running: {
            // He holds the wind-up of the next swing.
            const float time = GetAnimTime(anim);
            // Before the first throw the forehand starts over each time it gets a third of the
            // way, so that it never reaches the swing itself.
            if (run->shotCounter == 0) {
                if (time >= 0.33f) Play("FlyingForehand", 0);
            } else if (time >= 0.6f) {
                // A throw plays its swing from 0.5, and the stretch from there to 0.6 is left
                // alone so that the follow-through shows. Then the next swing begins at 0, and
                // once past 0.3 it is set back to 0.2, looping there until the next throw.
                Play(run->useForehand ? "FlyingForehand" : "FlyingBackhandAlt", 0);
            } else if (time > 0.3f && time < 0.5f) {
                Play(run->useForehand ? "FlyingForehand" : "FlyingBackhandAlt", 0.2f);
            }
            return;
        }
        case StopwatchState::Done: {
            run->moveCompleted = true;
            const Vec2 out = UnitOrZero(parent->Position() - orbitPos);
            // He leaves along the tangent of his circle, a quarter turn from the line out of the
            // pivot. An outward (1, 0) becomes (0, -1) with orbitCC set and (0, 1) without it.
            parent->movement->moveVector = orbitCC ? Vec2(out.y, -out.x) : Vec2(-out.y, out.x);
            parent->movement->MoveToMoveVector();
            BossSkillState::ExecuteSkill();
            return;
        }
    }
}

void AirBoss::AirBossTwisterSlideState::Update() {
    BossSkillState::Update();
    // The charging pose is played once, when 60 percent of the exit time has gone by. IsCurrent is
    // asked after the base update, so that a state already left does not touch the animation.
    if (!IsCurrent() || !progress->exitQueued || run->exitAnimPlayed || exitTimer.Share() < 0.6f) return;
    run->exitAnimPlayed = true;
    Play("FlyingCharge", 0);
}

void AirBoss::AirBossTwisterSlideState::CreateTwister(Vec2 position, Vec2 direction) {
    currentTwister = MakeOwnHazard<Twister>(Twister::Template(), position, Geometry::GetRotationQuaternion(direction));
    // If no twister could be made, its twirl and dust are left out as well.
    if (!currentTwister) return;
    currentTwister->parentEntity = parent;
    currentTwister->parentObject = parent->Object();
    currentTwister->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1, false);
    currentTwister->moveVector = direction;
    currentTwister->useSetAtkCount = true;
    currentTwister->atkCount = 5;
    currentTwister->atkInterval = 0.1f;
    currentTwister->flyTime = 2.75f;
    currentTwister->moveSpeed = twisterSpeed;
    currentTwister->isEmpowered = true;
    currentTwister->empStopTime = twisterTime;
    // The twirl leans up to 30 degrees either way and is turned right round half of the time, so
    // its angle lies in -30 to 30 or in 150 to 210. It changes only the look of the throw.
    const float twirl = Random::Looks().Range(-30.0f, 30.0f) + (Globals::RandBool(Random::Looks()) ? 0.0f : 180.0f);
    EmitEffect("WindTwirlEffect", {.particleCount = 1,
                                   .position = position + direction * 0.5f,
                                   .overrides = ParticleEffectOverrides::FlipX,
                                   .localEulerAngles = Vec3(0, 0, twirl)});
    EmitDustCircle(30, 0.05f, parent->Position() + direction * 0.5f);
}

// The hand that threw loses its ball of wind, and the other forms one for the next throw.
void AirBoss::AirBossTwisterSlideState::HandleBallEffect() {
    // No throw follows the last one, so both hands lose their wind.
    if (run->shotCounter + 1 == shotCount) return StopHandEffects(true);
    // Throw 0 clears the right hand and forms the left anew; throw 1 does the reverse, and so on
    // by turns.
    if (run->shotCounter % 2 == 1) {
        StopEffect(leftTwisterEffect, true);
        // The ball already in this hand is stopped first, because PlayHandEffect overwrites the
        // reference and the old effect would then play on with nobody to stop it.
        StopEffect(rightTwisterEffect, false);
        PlayHandEffect(rightTwisterEffect, parent->rightHandTrans);
    } else {
        StopEffect(rightTwisterEffect, true);
        StopEffect(leftTwisterEffect, false);
        PlayHandEffect(leftTwisterEffect, parent->leftHandTrans);
    }
}

void AirBoss::AirBossTwisterSlideState::StopHandEffects(bool clear) {
    StopEffect(leftTwisterEffect, clear);
    StopEffect(rightTwisterEffect, clear);
}

void AirBoss::AirBossTwisterSlideState::OnExit() {
    BossSkillState::OnExit();
    parent->ToggleFloorContact(true);
    // After a finished skill both references are already empty and this does nothing; it matters
    // when the skill is broken off between throws.
    StopHandEffects(false);
    parent->movement->EndMovement();
}

// -- Vortex

void AirBoss::AirBossVortexState::OnEnter() {
    BossSkillState::OnEnter();
    WindUpFor(std::min(2 * StdWindupTime(), 0.75f));
    exitTime = 1.35f * StdExitTime();
    vortexEffect = PoolManager::GetPoolItem<ParticleEffect>("AirVortex");
    // The vortex exists from the wind-up on, but with the weaker handling of initialPull alone:
    // its attack is armed and OnHit attached only when ExecuteSkill first runs.
    curVortex = MakeOwnHazard<AirBossVortex>(AirBossVortex::Template(), AttackOrigin());
    if (curVortex) curVortex->initialGravityForce = initialPull;
    // This slows the boss's whole animator, so OnExit has to set the speed back to 1 for the
    // skills that follow.
    parent->anim->SetSpeed(0.25f);
    Play("Spin", 0);
    Sounds::PlayAt("AirWindup", parent->Position());
    vortexDuration = 1.25f + 0.25f * currentDiffValue;
}

void AirBoss::AirBossVortexState::ExecuteSkill() {
    parent->anim->SetSpeed(1.5f);
    // With a player caught, the pose is held at its start call after call until the tornado has
    // finished its attack; only then does the skill end and the pose play on from its middle.
    if (run->tornadoStarted && currentTornado) {
        if (currentTornado->AttackComplete()) {
            BossSkillState::ExecuteSkill();
            Play("PowerUpDown", 0.5f);
        } else {
            Play("PowerUpDown", 0);
        }
        return;
    }
    // The exchange makes this block run on the first call alone, so the handler is added and the
    // volley counted once.
    if (!std::exchange(run->vortexStarted, true)) {
        if (curVortex) {
            if (curVortex->gravityEffector) curVortex->gravityEffector->pullForce = vortexPullForce;
            if (curVortex->attack) {
                Arm(curVortex->attack);
                curVortex->attack->entityCollisionEventHandlers.Add(this, &AirBossVortexState::OnHit);
            }
        }
        // The timer starts even when there is no vortex, so that the skill still comes to its end.
        vortexTimer.Begin(vortexDuration);
        if (vortexEffect) {
            vortexEffect->Play({.emissionRate = 20,
                                .position = AttackOrigin(),
                                .overrides = vortexOverride,
                                .followTransform = parent->attackOriginTrans});
        }
        Sounds::PlayAt("TornadoStart", parent->Position(), 1.15f);
        loopAudio = Sounds::PlayAudioWithDistance("TornadoLoop", parent->Position());
        CountVolley();
    }
    if (vortexTimer.Done()) {
        BossSkillState::ExecuteSkill();
        // When a catch has already ended the vortex, there is no spin left to wind down and
        // nothing left to stop.
        if (!run->tornadoStarted) {
            Play("SpinEnd", 0);
            EmitDustCircle(40, 0.5f, parent->Position());
            StopVortexEffects();
        }
        Sounds::PlayAt("Woosh", parent->Position(), 1.25f);
        return;
    }
    if (whipTimer.Done()) {
        whipTimer.Begin(whipGap);
        Sounds::PlayAt("WhipSwing", parent->Position(), 0.8f);
    }
    // The loop is started again whenever its sound has run out, for as long as the vortex turns.
    if (!loopAudio || !loopAudio->IsPlaying())
        loopAudio = Sounds::PlayAudioWithDistance("TornadoLoop", parent->Position());
}

// A player caught in its eye is held in a tornado, and the vortex is gone.
void AirBoss::AirBossVortexState::OnHit(Entity* entity) {
    // The first player caught decides the skill: later hits, hits after the state was left, and
    // entities that are not players change nothing.
    if (run->tornadoStarted || !IsCurrent() || !entity || !dynamic_cast<Player*>(entity)) return;
    entity->movement->EndMovement();
    currentTornado = MakeOwnHazard<Tornado>(Tornado::Template(), AttackOrigin());
    if (currentTornado) {
        Arm(currentTornado->attackBox);
        currentTornado->maxHitCount = caughtHits;
        currentTornado->hitDelay = 0.1f;
    }
    // The flag is set even if no tornado could be made, so one vortex cannot catch twice.
    run->tornadoStarted = true;
    StopVortexEffects();
    vortexTimer.Stop();
    parent->anim->SetSpeed(1);
    Play("PowerUpDown", 0);
}

// This is reached from a catch, from the end of the timer and from OnExit. Each reference is
// emptied as it is taken, so whichever comes later finds nothing to do.
void AirBoss::AirBossVortexState::StopVortexEffects() {
    if (const Ref<AirBossVortex> vortex = std::exchange(curVortex, nullptr)) {
        // The handler points at this state, so it is removed before the vortex is destroyed.
        if (vortex->attack) vortex->attack->entityCollisionEventHandlers.Remove(this, &AirBossVortexState::OnHit);
        vortex->Object().Destroy();
    }
    if (const Ref<ParticleEffect> effect = std::exchange(vortexEffect, nullptr)) effect->Stop();
    if (const Ref<AudioSource> loop = std::exchange(loopAudio, nullptr); loop && loop->IsPlaying()) loop->Stop();
}

void AirBoss::AirBossVortexState::OnExit() {
    BossSkillState::OnExit();
    parent->anim->SetSpeed(1);
    StopVortexEffects();
}

// -- Pressure wave

AirBoss::AirBossPressureWaveState::AirBossPressureWaveState(std::string stateName, FSM* parentFSM, AirBoss* owner)
    : State(std::move(stateName), parentFSM, owner) {
    useTargetHurtBox = false;
}

void AirBoss::AirBossPressureWaveState::OnEnter() {
    BossSkillState::OnEnter();
    Play("PBAoEDown", 0);
    WindUpFor(StdWindupTime());
    exitTime = 2.5f * StdExitTime();
    const TargetInfo& target = parent->closestTargetInfo();
    // The spot is fixed at the start of the wind-up, so a target that walks on during it is no
    // longer where the waves head. Without a target his own place is used.
    targetLocation = target ? target.position : parent->Position();
}

void AirBoss::AirBossPressureWaveState::ExecuteSkill() {
    BossSkillState::ExecuteSkill();
    waveMaxSpeed = 2.5f + currentDiffValue;
    // A quarter turn of targetVector, doubled: (1, 0) gives (0, 2), so one wave starts 2 units
    // above him and the other 2 units below.
    perpendVec = Vec2(-targetVector.y, targetVector.x) * 2;
    CreatePressureWave(parent->Position() + perpendVec);
    CreatePressureWave(parent->Position() - perpendVec);
    CountVolley();
    Play("PBAoEDown", 0.5f);
}

void AirBoss::AirBossPressureWaveState::CreatePressureWave(Vec2 position) {
    currentPressureWave = MakeOwnHazard<PressureWave>(PressureWave::Template(), position);
    if (!currentPressureWave) return;
    currentPressureWave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
    currentPressureWave->SetColumnCount(waveCount);
    currentPressureWave->maxSpeed = waveMaxSpeed;
    // Each wave is aimed from its own starting point, so the two paths meet at targetLocation
    // instead of running side by side.
    currentPressureWave->moveVector = UnitOrZero(targetLocation - position);
    // Every wave takes a fresh look at the players, so the two may be given different ones, and
    // neither need be the one whose place was fixed in OnEnter.
    if (const TargetInfo& target = parent->UpdateTargetInfo(); target)
        currentPressureWave->targetTrans = target.gameObject;
}

// -- Wind arrow ball

void AirBoss::AirBossWindArrowBallState::OnEnter() {
    BossSkillState::OnEnter();
    WindUpFor(0.25f * StdWindupTime());
    exitTime = 1.5f * StdExitTime();
    // Speed is divided by this and flight time multiplied by it, so the balls fly equally far at
    // any difficulty. At a value of 1 it is 0.75: a speed of about 21.3 for three quarters of the
    // time.
    diffMultiplier = 1 - 0.25f * currentDiffValue;
    spawnDelay = 0.5f - 0.125f * currentDiffValue;
    PlayWindupAnim();
}

// He turns to his target and holds his backhand.
void AirBoss::AirBossWindArrowBallState::PlayWindupAnim() {
    if (!parent->HasLiveTarget()) return;
    UpdateTargetVector(false, true);
    parent->FaceTarget(parent->closestTargetInfo().position);
    PlayFacing("Backhand", 0);
}

void AirBoss::AirBossWindArrowBallState::ExecuteSkill() {
    if (!run->throwCompleted) {
        // A guest's copy comes back here on later calls until the host's look has arrived or its
        // patience is over; nothing has been changed yet, so the throw can simply be tried again.
        if (parent->WaitsForHostsLook()) return;
        spawnPosition = AttackOrigin();
        float near = Math::Clamp01(distLerpValue);
        if (parent->UpdateTargetInfo() && parent->HasLiveTarget()) {
            UpdateTargetVector(false, true);
            // The name near notwithstanding, the share grows with distance: 0 right beside him,
            // 0.4 at 10 units, 1 from 25 units on.
            distLerpValue = Distance(parent->Position(), parent->closestTargetInfo().position) * 0.04f;
            near = Math::Clamp01(distLerpValue);
            calcMoveSpeed = 16 / diffMultiplier;
            // At 10 units and difficulty 0 this gives 0.4 * 1.225 + 0.125 = 0.615 s, which at a
            // speed of 16 carries a ball 9.84 units beyond its start. From 25 units on it stays at
            // 1.35 s.
            calcFlyTime = (std::min(distLerpValue, 1.0f) * 1.225f + 0.125f) * diffMultiplier;
            // The fan narrows with distance. For a targetVector of length 1 the outer balls leave
            // at about 42 degrees to the side when close and about 11 degrees from 25 units on.
            perpendVec = Vec2(-targetVector.y, targetVector.x) * (0.9f - 0.7f * near);
        }
        projRefs[0] = CreateWindArrowBall(spawnPosition, targetVector);
        projRefs[1] = CreateWindArrowBall(spawnPosition, UnitOrZero(targetVector + perpendVec));
        projRefs[2] = CreateWindArrowBall(spawnPosition, UnitOrZero(targetVector - perpendVec));
        CountVolley();
        run->throwCompleted = true;
        // Close throws wait longer in proportion, up to one and a half flights. In the example of
        // 10 units that is 1.3 * 0.615 + 0.5, or about 1.3 s.
        throwTimer.Begin(Math::Lerp(1.5f * calcFlyTime, calcFlyTime, near) + spawnDelay);
        FaceAlong(targetVector);
        PlayFacing("Backhand", 0.4f - spawnDelay);
        return;
    }
    if (throwTimer.Running()) {
        if (throwTimer.Share() >= 0.5f) PlayFacing("PBAoE", 0);
        return;
    }
    // The origin is read again because he may have moved since the throw, and the arrows start
    // from where he is now.
    spawnPosition = AttackOrigin();
    Sounds::PlayAudioWithDistance("WindArrowEnd", spawnPosition);
    for (const Ref<WindArrowBall>& ball : projRefs) {
        if (!ball || ball->IsSpent()) continue;
        // The ball is halted before the arrow is aimed, so that it is still at that place when the
        // arrow gets there.
        ball->StopBall();
        CreateWindArrow(spawnPosition, UnitOrZero(ball->Position() - spawnPosition));
    }
    PlayFacing("PBAoE", 0.5f);
    BossSkillState::ExecuteSkill();
}

Ref<WindArrowBall> AirBoss::AirBossWindArrowBallState::CreateWindArrowBall(Vec2 position, Vec2 direction) {
    currentWindArrowBall = MakeOwnHazard<WindArrowBall>(WindArrowBall::Template(), position + direction * 2,
                                                        Geometry::GetRotationQuaternion(direction));
    // The slot in projRefs then stays null, which both the arrows and OnExit pass over.
    if (!currentWindArrowBall) return nullptr;
    currentWindArrowBall->parentEntity = parent;
    currentWindArrowBall->parentObject = parent->Object();
    currentWindArrowBall->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1, false);
    currentWindArrowBall->attackBox->knockbackOverwriteVector = direction;
    currentWindArrowBall->moveVector = direction;
    currentWindArrowBall->moveSpeed = calcMoveSpeed;
    currentWindArrowBall->flyTime = calcFlyTime;
    // A ball outlasts its own flight, since the arrows come only after one to one and a half
    // flights and the spawn delay.
    currentWindArrowBall->lifeTime = 2 * calcFlyTime;
    currentWindArrowBall->parentTransform = parent->bossObjects;
    currentWindArrowBall->spawnDelay = spawnDelay;
    return currentWindArrowBall;
}

// A fast arrow at a ball, which bursts it into its ring.
void AirBoss::AirBossWindArrowBallState::CreateWindArrow(Vec2 position, Vec2 direction) {
    const Ref<WindArcherChargedArrow> arrow = parent->GetBossPoolItem<WindArcherChargedArrow>();
    if (!arrow) return;
    currentWindArcherChargedArrow = arrow;
    // The arrow comes from a pool and may have flown before, so it is recycled ahead of all the
    // settings below.
    arrow->RecycleProjectile();
    arrow->Object().SetPosition(Vec3(position, 0));
    arrow->Object().SetRotation(Geometry::GetRotationQuaternion(direction));
    arrow->parentEntity = parent;
    arrow->parentObject = parent->Object();
    arrow->attackBox->SetAttackInfo(parent->skillCategory, skillID, 2, false);
    arrow->attackBox->knockbackOverwriteVector = direction;
    arrow->moveVector = direction;
    // Nothing on the way may stop or turn the arrow before it gets to its ball. Collisions with
    // projectiles stay on, because the ball is itself a projectile.
    arrow->goThroughWalls = arrow->ignoreReflect = arrow->alwaysWinCollision = true;
    arrow->ignoreProjectileCollisions = false;
    arrow->useLight = false;
    // Four times the ball's speed for half its time gives the arrow twice the ball's flight
    // distance, enough to reach it.
    arrow->moveSpeed = 4 * calcMoveSpeed;
    arrow->flyTime = 0.5f * calcFlyTime;
    arrow->hitCount = 1;
    arrow->RefreshFlightTime();
    arrow->Show();
    arrow->Object().SetLocalScale(Vec2::One);
    arrow->Release();
    EmitTrail("WindTrail", position + direction, position + direction * 5, {.startLifetime = 0.33f});
    DashAirBurst::Spawn(position + direction, direction);
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitDirBurst(15, Geometry::GetRotationAngle(-direction), -1, -1, -1, parent->Position());
}

// What is left of the balls goes with the skill.
void AirBoss::AirBossWindArrowBallState::OnExit() {
    BossSkillState::OnExit();
    for (Ref<WindArrowBall>& ball : projRefs) {
        if (const Ref<WindArrowBall> held = std::exchange(ball, nullptr); held && !held->IsSpent())
            held->Projectile::ResetProjectile();
    }
}
