/*
 * Carries the player through a dash, with a variant that charges between the landing and the exit.
 * OnEnter settles whether the effect comes along, then applies the mods and collider changes.
 * FixedUpdate does the moving and raises finishedDashing; Update only reads that flag and calls
 * ExitTransition. OnExit takes off the mods and restores the colliders, so an interrupted dash
 * goes through the same steps as a finished one.
 */
#include "arcana/bases/dash_states.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/animated_effects.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// -- BaseDashState

Player::BaseDashState::BaseDashState(std::string id, FSM* fsm, Player* player)
    : SkillState(std::move(id), fsm, player) {
    isDash = isMovementSkill = true;
}

bool Player::BaseDashState::IsReady() {
    // The cooldown is not asked here, so a dash on cooldown still goes, only without its effect.
    // The repeat lock counts only when self-transition is allowed and repeating is not.
    if (!parent->MovementEnabled() || (allowSelfTransition && !allowRepeating && repeatLock)) return false;
    return !isUltimate || IsOverdriveReady();
}

void Player::BaseDashState::OnEnter() {
    DecideEffect();
    BaseOnEnter();
    if (forceEvadeStat.CurrentValue()) parent->health->evadeStat.AddMod(evadeMod);
    if (GameDataManager::gameSettings.useDashInvulnerable) parent->health->SetInvulnerabilityDuration(dashDuration);
    TakeOff();
    if (showEffects && !cooldownReady) ShowPlainDash();
    if (playSFX) Sounds::PlayAt("StandardDash", parent->Position());
    AnnounceSkillExecuteEvent();
}

void Player::BaseDashState::DecideEffect() {
    const bool chained = std::exchange(parent->dashSlideIgnored, false);
    // A chained dash reuses the last answer instead of asking the cooldown again. A first dash on
    // a ready cooldown gets cooldownReady true and disableStartCooldown false; one chained to it
    // keeps cooldownReady true but sets disableStartCooldown, so the effect comes twice for one
    // cooldown.
    if (!chained) prevCDWasReady = cooldownRef->Ready();
    cooldownReady = prevCDWasReady;
    disableStartCooldown = chained || !cooldownReady;
}

void Player::BaseDashState::TakeOff() {
    Movement& movement = *parent->movement;
    finishedDashing = false;
    // The mod was built with the initial dashDuration, so a value changed since then reaches the
    // stat only by being written here, before AddMod.
    movement.dashTimer = dashDurationMod->modValue = dashDuration;
    movement.dashDurationStat.AddMod(dashDurationMod);
    movement.dashVector = inputVector = GetInputVector();
    PlayAnim(parent->DashAnimStr());

    parent->TogglePreventFallCollider(false);
    parent->ToggleEnemyFloorCollisions(false);
    parent->airborneStat.AddMod(airborneMod);
}

void Player::BaseDashState::ShowPlainDash() const {
    DashAirBurst::Spawn(parent->AttackOrigin(), inputVector);
    parent->dustEmitter->EmitDirBurst(15, Geometry::GetRotationAngle(-inputVector));
    parent->dashTrails->SetActive(true);
}

void Player::BaseDashState::FixedUpdate() {
    if (!finishedDashing) finishedDashing = parent->movement->DashToTarget();
}

void Player::BaseDashState::Update() {
    if (finishedDashing) ExitTransition();
}

void Player::BaseDashState::ExitTransition() { fsm->ChangeState("PlayerSlide"); }

void Player::BaseDashState::OnExit() {
    SkillState::OnExit();
    parent->movement->dashDurationStat.RemoveMod(dashDurationMod);
    DashFinished();
    parent->health->evadeStat.RemoveMod(evadeMod->ID);
}

void Player::BaseDashState::DashFinished() {
    parent->dashTrails->SetActive(false);
    parent->TogglePreventFallCollider(true);
    parent->airborneStat.RemoveMod(airborneMod);
    parent->ToggleEnemyFloorCollisions(true);
    parent->movement->EndMovement();
}

// -- NegDashState

Player::NegDashState::NegDashState(std::string id, FSM* fsm, Player* player)
    : BaseDashState(std::move(id), fsm, player) {
    isHoldSkill = true;
    startCooldownOnEnter = showEffects = playSFX = false;
    SetAnimTimes(0, 0, 0.3f, 0.55f, 0.75f, 1);
}

void Player::NegDashState::Update() {
    // With the cooldown not ready this block is skipped, chargeStarted stays false, and the dash
    // ends in the slide.
    if (cooldownReady && !cast->holdReleased) {
        HandleHoldButton();
        if (!cast->holdReleased) return;
    }
    BaseDashState::Update();
}

void Player::NegDashState::HandleHoldButton() {
    cast->holdReleased = !IsButtonHeld();
    // Letting go in mid-dash ends the hold before a charge has started, so this landing leads to
    // the slide too.
    if (!finishedDashing) return;
    if (!std::exchange(charge->chargeStarted, true)) {
        chargeTimer.Begin(chargeTime);
        if (useCastBar) StartCastBar(chargeTimer.Id(), true);
        PlayChargeEffects();
    }
    inputVector = GetInputVector(true, PlayerInput::lockControllerAim);
    PlayAnim(OnHoldAnimStr(), animHoldTime);
    if (charge->isCharged) {
        HandlePostStopwatch();
    } else if (chargeTimer.Done()) {
        charge->isCharged = true;
        PlayChargeEffects();
        postTimer.Begin(chargeTime);
        cast->holdReleased = autoReleaseHold;
    }
}

// With chargeTime at 0.25, the effects play at about 0, 0.25, 0.5 and 0.75 seconds into the hold.
void Player::NegDashState::HandlePostStopwatch() {
    if (postTimer.Running()) return;
    postTimer.Begin(chargeTime);
    PlayChargeEffects();
}

// Runs on each Update once the dash and the hold are over, so it works as a sequence: ExecuteDash
// on the first call, the normal exit on later ones. An override of ExecuteDash must still set
// dashExecuted, or it would run again each Update.
void Player::NegDashState::ExitTransition() {
    if (!charge->chargeStarted) {
        BaseDashState::ExitTransition();
    } else if (charge->dashExecuted) {
        ExitToSkillOrRunOrIdle();
    } else {
        ExecuteDash();
    }
}

void Player::NegDashState::ExecuteDash() {
    charge->dashExecuted = true;
    EndCastBar();
    PlayAnim(OnHoldAnimStr(), animExecTime);
}

void Player::NegDashState::OnExit() {
    BaseDashState::OnExit();
    // Covers a charge that is cut off before ExecuteDash could end the bar.
    if (charge->chargeStarted && useCastBar) EndCastBar();
}
