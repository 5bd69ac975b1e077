/*
 * Three skill states of the Ice boss, each built around hazards it makes and then steers. The
 * sword and the beams are placed by the state's own FixedUpdate, while in the dash the main wave
 * leads and both the side waves and the boss follow it through a shared container. ExecuteSkill is
 * polled and calls BossSkillState::ExecuteSkill when the skill is spent. Hazards may fail to
 * appear or vanish early, so their references are tested before use. OnExit has to undo what a run
 * cut short leaves behind, such as floor contact, beams or handlers.
 */
#include "areaeffects/beams/element_beams.h"
#include "areaeffects/ice/ice_sword.h"
#include "areaeffects/waves/ice_wave.h"
#include "attacks/projectiles/water/water_bounce.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/ice/ice_boss.h"
#include "bosses/ice/ice_boss_skills.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"

// -- Ice sword

class FSM;

void IceBoss::IceBossIceSwordState::OnEnter() {
    CreateRotator();
    BossSkillState::OnEnter();
    parent->PlayWheel("Fold");
    // Off for the glide; OnExit turns it on again, however the state ends.
    parent->ToggleFloorContact(false);
    WindUpFor(2 * StdWindupTime());
    exitTime = 2 * StdExitTime();
    // This share of windupTime is the whole glide; a larger one leaves less time to stand before
    // the swing.
    glideTimer.Begin(0.25f * windupTime);
    startLocation = parent->Position();
    // Without a target both ends are the same point, so she stays where she is and the trail has
    // no length.
    targetLocation = parent->closestTargetInfo() ? parent->closestTargetInfo().position : startLocation;
    CreateIceSword();
    if (const auto trail = MakeOwnHazard<SnowTrail>(SnowTrail::Template()))
        trail->EmitTrail(startLocation, targetLocation);
    parent->FaceTarget(targetLocation);
    PlayFacing("Dash");
    PlaySound("IceDash");
}

void IceBoss::IceBossIceSwordState::CreateRotator() {
    // Made once and kept for later runs, which works because the sword is told not to destroy it.
    if (!rotatorTrans) rotatorTrans = SceneObject::Create("IceSwordRotator", parent->bossObjects);
}

// The sword forms pointing away from the target, and its swing comes round through it.
void IceBoss::IceBossIceSwordState::CreateIceSword() {
    rotatorTrans->SetPosition(AttackOrigin());
    // The angle is 0 while the sword is attached and the turn comes after, so the sword turns with
    // its rotator. A leftover angle from the last run would otherwise be in place when the sword
    // is attached.
    rotatorTrans->SetLocalAngle(0);
    currentIceSword = SkillState::MakeOwnHazard<IceSword>(IceSword::Template(), AttackOrigin(), {}, rotatorTrans.Get());
    if (!currentIceSword) return;
    Arm(currentIceSword->attack);
    rotatorTrans->SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(-targetVector)));
    // 0.2 at a currentDiffValue of 0, and 0.3 at 1.
    currentIceSword->initAnimTime = 0.2f + 0.1f * currentDiffValue;
    currentIceSword->destroyParentRotator = false;
    if (currentIceSword->anim) currentIceSword->anim->Play("BossSpawn", 0);
    if (currentIceSword->snowEmitter) currentIceSword->snowEmitter->Play();
}

// She glides to where the target stood, in a quarter of the wind-up, and waits there for the rest of it.
void IceBoss::IceBossIceSwordState::FixedUpdate() {
    if (!run->moving) return;
    // Cleared before the move, so the step that finds the timer run out still moves her, and the
    // clamp keeps her from passing the target's place.
    run->moving = glideTimer.Running();
    const float share = Math::Clamp01(glideTimer.Share());
    parent->SetPosition(startLocation + (targetLocation - startLocation) * share);
    if (!rotatorTrans) return;
    // The origin of her attack moves with her, so the rotator has to be brought along after each
    // move, and the sword after the rotator.
    rotatorTrans->SetPosition(AttackOrigin());
    if (currentIceSword) currentIceSword->Object().SetPosition(rotatorTrans->Position());
}

void IceBoss::IceBossIceSwordState::ExecuteSkill() {
    BossSkillState::ExecuteSkill();
    Play("BackhandRight", 0.5f);
    parent->PlayWheel("Open");
    if (!currentIceSword) return;
    if (currentIceSword->anim) currentIceSword->anim->Play("BossSwing", 0);
    if (currentIceSword->snowEmitter) {
        // The steady snow ends and one burst of 200 goes with the swing.
        currentIceSword->snowEmitter->Stop();
        currentIceSword->snowEmitter->Emit(200);
    }
}

void IceBoss::IceBossIceSwordState::OnExit() {
    BossSkillState::OnExit();
    parent->ToggleFloorContact(true);
}

// -- Aqua beam

IceBoss::IceBossAquaBeamState::IceBossAquaBeamState(std::string stateName, FSM* parentFSM, Boss* owner)
    : BossSkillState(std::move(stateName), parentFSM, owner) {}

void IceBoss::IceBossAquaBeamState::OnEnter() {
    BossSkillState::OnEnter();
    PlayAnim(0);
    WindUpFor(1.25f * StdWindupTime());
}

void IceBoss::IceBossAquaBeamState::WindupUpdate() {
    // Runs once a run, on the first wind-up step, as the flag is set in the same expression that
    // tests it.
    if (!std::exchange(run->formEffectStarted, true)) PlayWaterFormEffect();
    PlayAnim(0);
}

// Water gathers in her hands; seen from the side, only the near one shows.
void IceBoss::IceBossAquaBeamState::PlayWaterFormEffect() {
    const bool sideways =
        parent->facingDirection == FacingDirection::Right || parent->facingDirection == FacingDirection::Left;
    const std::array<Ref<SceneObject>, 2> hands{parent->leftHandTrans, parent->rightHandTrans};
    for (size_t i = 0; i < hands.size(); ++i) {
        const Ref<SceneObject>& hand = hands[i];
        // Hand 0 is the left one. A missing hand is skipped, and its two slots are then left as
        // they were.
        if (!hand || (i == 0 && sideways)) continue;
        waterFormEffects[i] =
            PlayEffect("WaterFormEffect", {.emissionRate = 56, .playTime = 0.2f, .followTransform = hand});
        const auto ball = Spawning::MakeCopy<WaterBounceProjectile>(WaterBounceProjectile::Template(),
                                                                    parent->bossObjects, hand->Position());
        // The ball is only for show: without colliders, speed or updates of its own it can't fly
        // off or hit, and it moves because the hand is its parent.
        if ((waterBounceProjs[i] = ball)) {
            ball->DisableAllColliders();
            ball->SetEnabled(false);
            ball->moveSpeed = 0;
            ball->flyTime = 0.4f;
            if (ball->anim) ball->anim->Play("Form", 0);
            ball->Object().SetParent(hand);
        }
        EmitEffect("WaterTwirlFormEffect", {.particleCount = 1, .position = hand->Position(), .followTransform = hand});
    }
}

// Called when the beams fire and again on exit. Each slot is emptied before its object is ended,
// so the second call finds nothing left to do.
void IceBoss::IceBossAquaBeamState::StopWaterFormEffect() {
    for (Ref<WaterBounceProjectile>& ball : waterBounceProjs) {
        if (const Ref<WaterBounceProjectile> held = std::exchange(ball, nullptr)) held->Object().Destroy();
    }
    for (Ref<ParticleEffect>& effect : waterFormEffects) {
        if (const Ref<ParticleEffect> held = std::exchange(effect, nullptr)) held->Stop();
    }
}

void IceBoss::IceBossAquaBeamState::ExecuteSkill() {
    // After the first call this only waits for FixedUpdate to report the sweep complete.
    if (run->beamsCreated) {
        if (run->lerpComplete) BossSkillState::ExecuteSkill();
        return;
    }
    run->beamsCreated = true;
    holdTimer.Begin(holdTime);
    // Kept for the whole sweep as the point the beams turn about.
    atkTransPos = AttackOrigin();
    spawnPos = atkTransPos + targetVector * spawnRange;
    leftBeam = CreateAquaBeam(spawnPos, targetVector);
    rightBeam = CreateAquaBeam(spawnPos, targetVector);
    const Vec2 across = Geometry::GetPerpendicular(targetVector, true);
    // With the aim at (0, 1) and v for overShootValue, the two ends are (1, -v) and (-1, -v)
    // before scaling. The part against the aim is what takes each beam past the right angle.
    leftEndVector = (across - targetVector * overShootValue).Normalized();
    rightEndVector = (-across - targetVector * overShootValue).Normalized();
    ShakeCamera(1);
    StopWaterFormEffect();
    // Needs both beams, so it comes after they are made.
    UpdateArmAngles();
    PlayAnim(0.5f);
}

Ref<AquaBeam> IceBoss::IceBossAquaBeamState::CreateAquaBeam(Vec2 position, Vec2 direction) const {
    const auto beam =
        MakeOwnHazard<AquaBeam>(AquaBeam::Template(), position, Geometry::GetRotationQuaternion(direction));
    if (!beam) return nullptr;
    Arm(beam->attack);
    beam->hitCount = 40;
    beam->maxRange = 32;
    beam->beamThickness = 2;
    return beam;
}

// The two beams hold along the aim, then sweep apart, each a little past the square to it.
void IceBoss::IceBossAquaBeamState::FixedUpdate() {
    if (!run->beamsCreated || run->lerpComplete || holdTimer.Running()) return;
    if (!std::exchange(run->lerpStarted, true)) sweepTimer.Begin(sweepTime);
    // Judged by the share of the step before, ahead of its refresh. The step that reaches 1
    // therefore still draws the beams at their ends, and they stop one step later.
    run->lerpComplete = run->lerpValue >= 1;
    run->lerpValue = sweepTimer.Share();
    if (run->lerpComplete) {
        if (leftBeam) leftBeam->StopBeam();
        if (rightBeam) rightBeam->StopBeam();
        return;
    }
    const float share = Math::Clamp01(run->lerpValue);
    const auto sweep = [&](const Ref<AquaBeam>& beam, Vec2 end) {
        if (!beam) return;
        // A straight blend of two directions is shorter than 1 in between. Scaling it back keeps
        // the beam's start at spawnRange from the pivot all the way round.
        const Vec2 along = (targetVector + (end - targetVector) * share).Normalized();
        beam->Object().SetPosition(Vec3(atkTransPos + along * spawnRange, 0));
        beam->Object().SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(along)));
    };
    sweep(leftBeam, leftEndVector);
    sweep(rightBeam, rightEndVector);
    UpdateArmAngles();
}

// Her arms follow the beams, the near one the beam on her side.
void IceBoss::IceBossAquaBeamState::UpdateArmAngles() const {
    // The arms are posed as a pair; if either beam or either arm is missing, both keep their last
    // pose.
    if (!leftBeam || !rightBeam || !parent->leftArmTrans || !parent->rightArmTrans) return;
    const auto aimOf = [&](const Ref<AquaBeam>& beam) {
        return beam->Object().ToWorld(beam->Object().LocalPosition() + Vec2(0, overShootValue));
    };
    const float side = parent->isFacingRight ? 1.0f : -1.0f;
    const auto point = [&](SceneObject& arm, Vec2 at) {
        arm.SetLocalRotation(Quat::Euler(Geometry::GetRotationVector((at - arm.Position()).Normalized()) * side));
    };
    // Facing left, the arms trade beams and side turns the sign of their angles.
    point(*parent->rightArmTrans, aimOf(parent->isFacingRight ? rightBeam : leftBeam));
    point(*parent->leftArmTrans, aimOf(parent->isFacingRight ? leftBeam : rightBeam));
}

// A cut-short sweep stops its beams, which would otherwise stand on where she left them.
void IceBoss::IceBossAquaBeamState::OnExit() {
    BossSkillState::OnExit();
    StopWaterFormEffect();
    // A completed sweep has already stopped its beams in FixedUpdate.
    if (!run->lerpComplete) {
        if (leftBeam) leftBeam->StopBeam();
        if (rightBeam) rightBeam->StopBeam();
    }
    // Lets go of the beams, so that the next run can't steer these.
    leftBeam = rightBeam = nullptr;
}

// -- Ice dash

void IceBoss::IceBossIceDashState::OnEnter() {
    BossSkillState::OnEnter();
    parent->anim->Play("Fortify", 0);
    parent->PlayWheel("Hide");
    windupTime = StdWindupTime();
    // The wind-up lasts half as long again as the windupTime that is stored.
    BeginWindup(1.5f * windupTime);
    exitTime = 1.5f * StdExitTime();
    // Taken once on entry; the main wave homes on this object even if another target is closer
    // later.
    targetTransform = parent->closestTargetInfo().gameObject;
    CreateContainer();
    parent->ToggleFloorContact(false);
}

void IceBoss::IceBossIceDashState::CreateContainer() {
    // The container and its five points are built once and used by later runs. The points form an
    // arrowhead: one at the front, two beside it and two trailing wider.
    if (containerTrans) return;
    containerTrans = SceneObject::Create("IceWaveContainer", parent->bossObjects);
    followTransList.clear();
    for (const Vec2 place : {Vec2(0, 1), Vec2(-1, 0.5f), Vec2(1, 0.5f), Vec2(-2, -1), Vec2(2, -1)}) {
        const Ref<SceneObject> point = SceneObject::Create("FollowPoint", containerTrans);
        point->SetLocalPosition(place);
        followTransList.push_back(point);
    }
}

void IceBoss::IceBossIceDashState::CreateAllIceWaves() {
    containerTrans->SetPosition(parent->Position());
    // UpdateTargetVector also refreshes targetVector, which CreateIceWave reads for each wave's
    // first direction, so this has to come before the waves are made.
    containerTrans->SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(UpdateTargetVector(true))));
    iwList.clear();
    mainIW = CreateIceWave(targetTransform, false);
    if (mainIW) {
        mainIW->activateEventHandler.Add(this, &IceBossIceDashState::OnWaveActivate);
        run->spikeGap = mainIW->spawnRate;
    }
    for (const Ref<SceneObject>& point : followTransList) iwList.push_back(CreateIceWave(point, true));
}

// The one object passed in serves two ends: a side wave spawns at it, the main wave homes on it.
Ref<IceWaveBase> IceBoss::IceBossIceDashState::CreateIceWave(const Ref<SceneObject>& follow, bool sideWave) const {
    const auto wave = MakeOwnHazard<IceWaveBase>(IceWaveBase::Template());
    if (!wave) return nullptr;
    wave->moveVector = targetVector;
    if (sideWave) {
        wave->spawnTransform = follow;
        wave->disableLights = true;
    } else {
        wave->homing = true;
        wave->homingBias = 7;
        wave->targetTrans = follow;
    }
    wave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
    wave->wavePoolSize = 10;
    // Between 0.09 and 0.07 seconds a spike, shorter as currentDiffValue goes from 0 to 1.
    wave->spawnRate = 0.09f - 0.02f * currentDiffValue;
    wave->spawnWaveThroughStopLayermask = true;
    wave->ignoreWaveCollisions = true;
    wave->maxWaveCount = waveCount;
    wave->spawnReturnWave = false;
    return wave;
}

// The arrowhead rides the main wave's head. It homes for three quarters of its run, turns once more at the target and
// then runs straight.
void IceBoss::IceBossIceDashState::ExecuteSkill() {
    if (!std::exchange(run->iceWaveSpawned, true)) return CreateAllIceWaves();
    // A main wave that failed or has gone counts as done, so the skill ends rather than waiting
    // for it.
    run->iceWaveDone = !mainIW || !mainIW->IsSpawning();
    if (!run->iceWaveDone) {
        containerTrans->SetPosition(Vec3(mainIW->activationPosition, 0));
        movementVector = mainIW->moveVector;
        containerTrans->SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(movementVector)));
        if (!run->followWave) return;
        // With a waveCount of 20 it homes while fewer than 15 waves have elapsed.
        const bool homes = 0.75f * static_cast<float>(waveCount) > static_cast<float>(mainIW->wavesElapsed);
        // Once false, followWave stays false for the rest of the run: the steering below is
        // skipped, and FixedUpdate stops carrying her.
        run->followWave = mainIW->homing = homes;
        if (homes) return;
        // Halves the turn: a heading of (1, 0) with the target along (0, 1) gives about (0.71,
        // 0.71).
        mainIW->moveVector = (movementVector + UpdateTargetVector(false, true)).Normalized();
        for (const Ref<IceWaveBase>& wave : iwList) {
            // Changed for the side waves alone; the main wave keeps the setting it was made with.
            if (wave) wave->spawnWaveThroughStopLayermask = false;
        }
        return;
    }
    if (mainIW) mainIW->activateEventHandler.Remove(this, &IceBossIceDashState::OnWaveActivate);
    parent->anim->Play("Unfortify", 0.15f);
    parent->PlayWheel("Open");
    BossSkillState::ExecuteSkill();
}

// Frozen, she is carried along with the head of the main wave, catching up with each new spike within one interval.
void IceBoss::IceBossIceDashState::FixedUpdate() {
    if (!run->iceWaveSpawned || run->iceWaveDone || !run->followWave || !containerTrans) return;
    const float share = Math::Clamp01(catchUpTimer.Share());
    const Vec2 from = parent->Position();
    // The share applies to the distance still left, measured anew each step, so she closes in on
    // the moving head and reaches it at a share of 1.
    if (parent->rigidbody2D) parent->rigidbody2D->MoveTo(from + (containerTrans->Position() - from) * share);
}

void IceBoss::IceBossIceDashState::OnExit() {
    BossSkillState::OnExit();
    // For a run cut short; the wave can outlive the state and would still call back into it.
    if (mainIW) mainIW->activateEventHandler.Remove(this, &IceBossIceDashState::OnWaveActivate);
    parent->ToggleFloorContact(true);
    parent->FortifyStatus(0);
}
