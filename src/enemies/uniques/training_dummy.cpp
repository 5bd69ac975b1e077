/*
 * Runs two practice targets on a small state machine. TrainingDummy's hurt state starts a
 * stopwatch, the idle state polls it, and Reset then restores health and position. The hasReset
 * flag ties these together: Reset sets it and leaving idle clears it, so one spell of idling
 * brings at most one reset. Ending a fall resets without waiting for the stopwatch. BossDummy
 * keeps the idle and fall handling but brings a hurt state whose length and hit count come from a
 * StaggerCombo.
 */
#include "enemies/uniques/training_dummy.h"

#include "bosses/stagger_combo.h"
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/fields.h"
#include "fx/markers/overhead_number.h"
#include "game/roster.h"
#include "player/player.h"

REGISTER_ENEMY(TrainingDummy);
REGISTER_ENEMY(BossDummy);

void TrainingDummy::Bind(Fields& f) {
    Enemy::Bind(f);
    f("addToAllies", addToAllies)("resetToOriginTime", resetToOriginTime)("shakeCameraOnReset", shakeCameraOnReset);
}

void TrainingDummy::Awake() {
    Enemy::Awake();
    InitDummyFSM();
}

void TrainingDummy::InitDummyFSM() {
    AddState<IdleState>("Idle");
    AddState<EnemyFrozenState>("Frozen");
    AddState<TrainingDummyHurtState>("Hurt");
    AddState<TrainingDummyFallState>("Fall");
    // Comes after the states are added, since it enters one of them by name.
    fsm->ChangeState(fsm->defaultStateName);
}

void TrainingDummy::Start() {
    Enemy::Start();
    if (addToAllies) AddUnique(Roster::allies, &Object());
    startingHealthValue = startingHealth;
    // Quiet first reset: it fills the health without portals or number, and sets hasReset so the
    // first idle spell doesn't trigger another.
    Reset(false);
}

void TrainingDummy::Reset(bool showVisuals) {
    hasReset = true;
    // The visuals must come before the move and the refill, because they read the old position and
    // the health still missing. With a maximum of 99999 and 99750 left, the number shown is 249.
    if (showVisuals) {
        Player::SpawnAllyPortal(Position(), 0.75f, shakeCameraOnReset);
        Player::SpawnAllyPortal(myOrigin, 0.75f, shakeCameraOnReset);
        const int taken = Math::ToInt(health->healthStat.ModifiedValue()) - health->CurrentHealthValue();
        const float side = Random::Looks().Value() < 0.5f ? -1.0f : 1.0f;
        OverheadNumberPool::DisplayOverheadNumber(Format("{}", taken), myOrigin + Vec2(side, 0), Color::White,
                                                  OverheadNumber::defaultBorderColor, myOrigin, &Object(), 2, true);
    }
    SetPosition(myOrigin);
    health->SetCurrentHealthValue(startingHealthValue);
}

void TrainingDummy::IdleState::OnEnter() { PlayDirSimple(parent->anim, "Idle"); }

void TrainingDummy::IdleState::Update() {
    // hasReset is tested first, so an expired stopwatch doesn't send the dummy home again on every
    // frame.
    if (!parent->hasReset && TimerService::Check(parent->resetStopwatchID)) parent->Reset(true);
}

TrainingDummy::TrainingDummyHurtState::TrainingDummyHurtState(std::string stateName, FSM* parentFSM,
                                                              TrainingDummy* owner)
    : State(std::move(stateName), parentFSM, owner) {
    playHurtAnim = false;
}

void TrainingDummy::TrainingDummyHurtState::OnEnter() {
    HurtState::OnEnter();
    PlayDirSimple(parent->anim, "Hurt");
    hurtTimer.Begin(0.5f);
    // Each entry replaces the stopwatch, so the wait counts from the latest one. At the default
    // 2.5 seconds, entries at 0 and 1 second put the reset at 3.5.
    parent->resetStopwatchID = TimerService::Begin(parent->resetToOriginTime);
    parent->ToggleFloorContact(false);
}

void TrainingDummy::TrainingDummyHurtState::Update() {
    if (hurtTimer.Done()) ExitTransition();
}

void TrainingDummy::TrainingDummyHurtState::OnExit() {
    HurtState::OnExit();
    parent->ToggleFloorContact(true);
}

void TrainingDummy::TrainingDummyFallState::Update() {
    FallState::Update();
    // Leaving for "Idle" runs OnExit below, whose Reset sets hasReset, so a stopwatch still
    // running from an earlier blow won't cause a second reset.
    if (FinishedFalling()) fsm->ChangeState("Idle");
}

void TrainingDummy::TrainingDummyFallState::OnExit() {
    FallState::OnExit();
    parent->Reset(true);
}

// -- The boss dummy

void BossDummy::Start() {
    TrainingDummy::Start();
    health->knockbackModifierStat.AddMod({"BossKnockback", 0.25f, 10, VarStatModType::Override});
}

void BossDummy::InitDummyFSM() {
    TrainingDummy::InitDummyFSM();
    AddState<BossDummyHurtState>("Hurt");
}

BossDummy::BossDummyHurtState::BossDummyHurtState(std::string stateName, FSM* parentFSM, BossDummy* owner)
    : State(std::move(stateName), parentFSM, owner) {
    Reset(false);
}

void BossDummy::BossDummyHurtState::OnEnter() {
    PlayDirectional(parent->anim, "Hurt", 0);
    lastAtkInfo = parent->health->lastAttack;
    // Needs lastAtkInfo from the line above. Arriving from any other state counts as the first hit
    // of a combo, while re-entering from this one carries the count on.
    HandleDurationIncrease(fsm->PreviousStateName() != name);
    HandleStunEffect();
    if (parent->health) parent->ApplyLastKnockback();
    combo.BroadcastCount();
}

void BossDummy::BossDummyHurtState::HandleDurationIncrease(bool first) {
    combo.CountHit(first, lastAtkInfo.get(), fsm->isNetEnemy);
}

void BossDummy::BossDummyHurtState::HandleStunEffect() {
    combo.ShowStars(stunEffect, parent->Object(), 2.75f, stunOverrideValue);
}

void BossDummy::BossDummyHurtState::Update() {
    if (!combo.IsOver()) return;
    combo.AnnounceCombo();
    ExitTransition();
}

void BossDummy::BossDummyHurtState::OnExit() {
    // Going from "Hurt" to "Hurt" keeps the counter and the stars, so a third hit can follow a
    // second. Any next state without "Hurt" in its name clears both.
    if (!Contains(fsm->NextStateName(), "Hurt")) Reset(true);
}

void BossDummy::BossDummyHurtState::Reset(bool playStunRecoveryFX) {
    combo.hitCounter = 0;
    StaggerCombo::HideStars(stunEffect, playStunRecoveryFX);
}
