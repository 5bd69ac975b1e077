/*
 * Fires projectiles and beams in three ways: a chain of shots paid for with charges, a projectile
 * held and then released, and a held one that gains charges first. All of them build on
 * CreateProjectile and FireProjectile or, for the beam, on CreateBeam. The constructors of the
 * chain and hold states turn off the normal cooldown start, so these states start it themselves,
 * during the volley, on release or on exit. Each OnExit also has to settle a cast that was cut
 * off, by stopping its timer, beam, sound or unfired projectile.
 */
#include "arcana/bases/projectile_states.h"
#include "areaeffects/beams/beam.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/stat_data.h"
#include "core/timers/timer_service.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// -- ProjectileAttackState

class FSM;

Player::ProjectileAttackState::ProjectileAttackState(std::string id, FSM* fsm, Player* player)
    : SkillState(std::move(id), fsm, player) {
    isProjectileSkill = true;
}

const Template* Player::ProjectileAttackState::GetTemplateResource(std::string_view name) {
    return Template::Find(Format("Projectiles/{}", name));
}

Ref<Projectile> Player::ProjectileAttackState::CreateProjectile(const Template* source, std::optional<Vec2> position,
                                                                Quat rotation, SceneObject* parentTrans,
                                                                bool setAtkInfo) {
    // Without a given parent the projectile goes under the player's own parent, beside him and not
    // below him, so it does not move along with him.
    newProjectile = Projectile::CreateProjectile(parent, source, position.value_or(parent->AttackOrigin()), rotation,
                                                 parentTrans ? parentTrans : parent->Object().Parent().Get());
    if (setAtkInfo) SetProjectileAtkInfo(newProjectile);
    return newProjectile;
}

Ref<Projectile> Player::ProjectileAttackState::CreateTurned(const Template* source, Vec2 position, Vec2 direction) {
    return CreateProjectile(source, position, Geometry::GetRotationQuaternion(direction));
}

void Player::ProjectileAttackState::SetProjectileAtkInfo(Projectile* projectile) {
    SetAttackInfo(projectile->attackBox);
    projectile->UpdateCalculatedDamage(true);
}

void Player::ProjectileAttackState::FireProjectile(Projectile* projectile, Vec2 moveVector, bool setKnockbackVector,
                                                   float newMoveSpeed, float newFlyTime, std::string_view audioString,
                                                   bool setAtkInfo) {
    projectile->Object().SetParent(nullptr);
    // A projectile that was held for a while gets its attack info again here, so that it flies
    // with the values of its release and not of its creation.
    if (setAtkInfo) SetProjectileAtkInfo(projectile);
    projectile->moveVector = moveVector;
    if (setKnockbackVector) projectile->attackBox->knockbackOverwriteVector = moveVector;
    // Zero means that the projectile keeps its own speed, and likewise its own times below. A
    // newFlyTime of 1.5 gives a lifeTime of 3.
    if (newMoveSpeed != 0) projectile->moveSpeed = newMoveSpeed;
    if (newFlyTime != 0) {
        projectile->flyTime = newFlyTime;
        projectile->lifeTime = 2 * newFlyTime;
    }
    // Comes after flyTime is written, so that the flight is timed by the new value.
    projectile->RefreshFlightTime();
    if (!audioString.empty()) Sounds::PlayAt(audioString, projectile->Position());
}

// -- ProjectileChainAttackState

Player::ProjectileChainAttackState::ProjectileChainAttackState(std::string id, FSM* fsm, Player* player)
    : ProjectileAttackState(std::move(id), fsm, player) {
    disableStartCooldown = isHoldSkill = true;
    if (skillData) InitChargeSkillSettings(skillData->GetValue<int>(StatData::spawnStr), 0);
}

void Player::ProjectileChainAttackState::OnEnter() {
    SkillState::OnEnter();
    UpdateCDCounter();
}

// The cooldown is started and at once paused, so it stands still while the volley lasts. OnExit
// resumes it.
void Player::ProjectileChainAttackState::UpdateCDCounter() {
    StartCooldownTimer(-1, false);
    TimerService::Pause(cooldownRef->remainingTimeStopwatchID);
}

bool Player::ProjectileChainAttackState::StartAttack() {
    // Gives true for a volley that is already running and false while the animation is still
    // before animExecTime, so callers can ask on every update. The shot timer is begun once, with
    // the charges held at that moment.
    if (volley->attackStarted || AnimTime() < animExecTime) return volley->attackStarted;
    shotTimer.BeginTicks(cooldownRef->chargeCount, shotDelay);
    return volley->attackStarted = true;
}

void Player::ProjectileChainAttackState::HandleHoldButton() {
    if (!StartAttack()) return;
    const StopwatchState state = shotTimer.Tick();
    // The timer running out ends the cast; each Ready before that is one shot.
    if (state == StopwatchState::Done) cast->skillExecuted = true;
    if (state == StopwatchState::Ready) Shoot();
    CancelToDash();
}

void Player::ProjectileChainAttackState::Shoot() {
    // The first shot keeps the aim and animation of the entry and announces the skill. Only later
    // ones aim again, and only with updateInput.
    if (std::exchange(volley->firstAnim, false)) {
        AnnounceSkillExecuteEvent();
    } else if (updateInput) {
        ReAim();
        PlayAnim(OnHoldAnimStr(), animExecTime);
    }
    if (cooldownRef->chargeCount > 0) --cooldownRef->chargeCount;
    if (!cooldownRef->IsCharging()) UpdateCDCounter();
    FireChainProjectile();
}

void Player::ProjectileChainAttackState::OnExit() {
    SkillState::OnExit();
    // Undoes the pause from UpdateCDCounter, also when the volley was interrupted; otherwise the
    // cooldown would stay stopped.
    TimerService::Resume(cooldownRef->remainingTimeStopwatchID);
    StartCooldownTimer(-1, false);
    shotTimer.Stop();
}

// -- UseBaseBeam

Player::UseBaseBeam::UseBaseBeam(std::string id, FSM* fsm, Player* player)
    : ProjectileChainAttackState(std::move(id), fsm, player) {
    isProjectileSkill = updateInput = false;
    SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
}

void Player::UseBaseBeam::OnEnter() {
    ProjectileChainAttackState::OnEnter();
    targetVector = inputVector;
}

bool Player::UseBaseBeam::StartAttack() {
    // Both FixedUpdate and the hold handling come through here. Whichever first gets past the
    // animation check makes the beam, and later calls return early.
    if (volley->attackStarted || !BaseStartAttack()) return volley->attackStarted;
    currentPosition = parent->AttackOrigin();
    CreateBeam(currentPosition, targetVector, cooldownRef->chargeCount);
    ShakeCamera(0.25f);
    return true;
}

Ref<Beam> Player::UseBaseBeam::CreateBeam(Vec2 givenPosition, Vec2 givenVector, int givenCount) {
    currentBeam = MakeCopy<Beam>(beamTemplate, givenPosition + givenVector * beamOffset,
                                 Geometry::GetRotationQuaternion(givenVector));
    SetAttackInfo(currentBeam->attack);
    currentBeam->attack->knockbackOverwriteVector = givenVector;
    // The beam gets as many hits as there are charges, shotDelay apart, which matches the ticks
    // the chain uses to spend them.
    currentBeam->hitCount = givenCount;
    currentBeam->hitInterval = shotDelay;
    currentBeam->beamThickness = beamThickness;
    currentBeam->maxRange = beamRange;
    return currentBeam;
}

void Player::UseBaseBeam::FixedUpdate() {
    if (!StartAttack() || cast->skillExecuted) return;
    UpdateTargetVector();
    UpdateBeamVector();
}

void Player::UseBaseBeam::UpdateTargetVector() {
    inputVector = GetInputVector(false, true, false);
    // Adding a small step and normalizing makes the beam swing round gradually. With aimSpeed 2
    // and a step of 0.02 seconds, (1, 0) pulled towards (0, 1) becomes (1, 0.04), a turn of about
    // 2.3 degrees. Without input the beam keeps its direction.
    if (inputVector != Vec2::Zero) targetVector = (targetVector + inputVector * aimSpeed * Time::Delta()).Normalized();
}

void Player::UseBaseBeam::UpdateBeamVector() {
    PointBeam(currentBeam, parent->AttackOrigin() + targetVector * beamOffset, targetVector);
}

void Player::UseBaseBeam::PointBeam(Beam* givenBeam, Vec2 givenPosition, Vec2 givenVector) {
    // The beam may be gone before the state is left.
    if (!givenBeam) return;
    givenBeam->SetPosition(givenPosition);
    givenBeam->Object().SetAngle(Geometry::GetRotationAngle(givenVector));
}

void Player::UseBaseBeam::HandleHoldButton() {
    // Putting the animation back to cancelThreshold each time it gets there holds the firing pose,
    // and the player turns after the beam at the same moment.
    if (AnimTime() >= cancelThreshold) {
        parent->FaceTarget(parent->Position() + targetVector);
        PlayAnim(OnEnterAnimStr(), cancelThreshold);
    }
    ProjectileChainAttackState::HandleHoldButton();
}

void Player::UseBaseBeam::OnExit() {
    ProjectileChainAttackState::OnExit();
    if (currentBeam) currentBeam->StopBeam();
}

// -- ProjectileHoldAttackState

Player::ProjectileHoldAttackState::ProjectileHoldAttackState(std::string id, FSM* fsm, Player* player)
    : ProjectileAttackState(std::move(id), fsm, player) {
    disableStartCooldown = isHoldSkill = true;
}

Vec2 Player::ProjectileHoldAttackState::HoldPosition() const {
    // Minus the facing direction, so it is behind the player: at an origin of (2, 1), facing right
    // with a holdRange of 0.5, it gives (1.5, 1).
    return parent->AttackOrigin() - DirectionVector(parent->facingDirection) * holdRange;
}

Ref<Projectile> Player::ProjectileHoldAttackState::CreateHoldProjectile() {
    return currentProjectile =
               CreateProjectile(projectileTemplate, HoldPosition(), updateRotation ? AimRotation() : Quat::Identity);
}

void Player::ProjectileHoldAttackState::OnEnter() {
    SkillState::OnEnter();
    CreateHoldProjectile();
}

void Player::ProjectileHoldAttackState::Update() {
    // With the projectile gone, during the hold or after its flight, nothing is left to handle but
    // the exit.
    if (currentProjectile) return SkillState::Update();
    ExitToSkillOrRunOrIdle();
}

void Player::ProjectileHoldAttackState::HandleHoldButton() {
    SkillState::HandleHoldButton();
    if (!currentProjectile) return;
    // Renewed on each call so that the flight time does not run out in the hand.
    currentProjectile->RefreshFlightTime();
    currentProjectile->SetPosition(HoldPosition());
    if (updateRotation) currentProjectile->Object().SetRotation(AimRotation());
}

void Player::ProjectileHoldAttackState::ExecuteSkill() {
    SkillState::ExecuteSkill();
    StartCooldownTimer();
    PlayAnim(parent->ForehandAnimStr(), animExecTime);
    if (!currentProjectile) return;
    // The hold has already turned the projectile to the aim.
    if (updateRotation) currentProjectile->isPointedAtMoveVector = false;
    if (recenterOnRelease) currentProjectile->SetPosition(parent->AttackOrigin());
    FireProjectile(currentProjectile, inputVector, true, 0, 0, fireAudioID);
}

void Player::ProjectileHoldAttackState::OnExit() {
    // A cast left before its release takes back the projectile but still costs the cooldown, which
    // ExecuteSkill never got to start.
    if (!cast->skillExecuted && currentProjectile) {
        currentProjectile->ResetProjectile();
        StartCooldownTimer();
    }
    SkillState::OnExit();
}

// -- ProjectileChargeAttackState

void Player::ProjectileChargeAttackState::OnEnter() {
    // Has to be settled before the base OnEnter, which calls CreateHoldProjectile and so starts
    // the charge timer with it. An empowered cast with chargeTime 0.4 and lowerChargeTimeOnEmpower
    // set charges at 0.2 a level.
    calcChargeTime = lowerChargeTimeOnEmpower && IsEmpowered() ? chargeTime / 2 : chargeTime;
    ProjectileHoldAttackState::OnEnter();
    const int levels = maxCharge - minCharge;
    // From minCharge 1 to maxCharge 3 there are 2 levels, so at 0.4 seconds each the bar runs for
    // 0.8. With no levels to gain, the cast counts as full from the start and shows no bar.
    fullyCharged = levels < 1;
    if (useCastBar && !fullyCharged)
        StartCastBar(TimerService::Begin(calcChargeTime * static_cast<float>(levels)), true);
    PlayChargeEffects();
}

Ref<Projectile> Player::ProjectileChargeAttackState::CreateHoldProjectile() {
    chargeTimer.BeginTicks(maxCharge - minCharge, calcChargeTime, calcChargeTime);
    return ProjectileHoldAttackState::CreateHoldProjectile();
}

void Player::ProjectileChargeAttackState::HandleHoldButton() {
    ProjectileHoldAttackState::HandleHoldButton();
    // Past the last level only the effects go on, once every calcChargeTime; no more charges are
    // added.
    if (fullyCharged) return HandlePostStopwatch();
    const StopwatchState state = chargeTimer.Tick();
    if (state == StopwatchState::Done) {
        fullyCharged = true;
        postTimer.Begin(calcChargeTime);
    } else if (state == StopwatchState::Ready) {
        PlayChargeEffects();
        AddProjectileCharge();
    }
}

void Player::ProjectileChargeAttackState::HandlePostStopwatch() {
    if (postTimer.Running()) return;
    postTimer.Begin(calcChargeTime);
    PlayChargeEffects();
}

void Player::ProjectileChargeAttackState::PlayChargeEffects() {
    if (chargeAudioID.empty()) return;
    // PlayIfNotPlaying would leave a running sound alone, so it is stopped first when each level
    // should be heard from its beginning.
    if (ignoreAudioIsPlaying) StopChargeAudio();
    if (currentProjectile)
        chargeAudioSource = Sounds::PlayIfNotPlaying(chargeAudioID, chargeAudioSource, &currentProjectile->Object());
}

void Player::ProjectileChargeAttackState::StopChargeAudio() {
    // The source is pooled, and may be playing something else by the next call.
    if (const Ref<AudioSource> source = std::exchange(chargeAudioSource, nullptr)) source->Stop();
}

void Player::ProjectileChargeAttackState::EndCharge() {
    if (useCastBar) EndCastBar();
    StopChargeAudio();
}

void Player::ProjectileChargeAttackState::ExecuteSkill() {
    ProjectileHoldAttackState::ExecuteSkill();
    EndCharge();
}

void Player::ProjectileChargeAttackState::OnExit() {
    ProjectileHoldAttackState::OnExit();
    // After a release this is the second call; chargeAudioSource is null by then, so no sound is
    // stopped twice.
    EndCharge();
}
