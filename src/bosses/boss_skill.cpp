/*
 * Carries a boss skill from entry to exit: entering draws a target, turns to it and sets the aim,
 * and leaving takes back what the run changed on the boss. The ultimate adds a queued greater form
 * whose cooldown starts as it ends. A dash skill works through its steps by repeated ExecuteSkill
 * calls, while FixedUpdate moves the boss and marks a dash's end through `isDashing`.
 */
#include "bosses/boss_skill.h"
#include "bosses/boss.h"
#include "core/animation/animation_tools.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/skill_rules.h"
#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "fx/status/auras.h"
#include "game/sound/sounds.h"

Boss::BossSkillState::BossSkillState(std::string stateName, FSM* parentFSM, Boss* owner)
    : State(std::move(stateName), parentFSM, owner, SkillRules::Scripted()) {
    spellCastColor = armorCastColor;
}

void Boss::BossSkillState::OnEnter() {
    // StdTime reads this value, so a derived OnEnter must call this one before it asks for a
    // wind-up or exit time. Before the multipliers, that time runs from 0.5 s at value 0 to 0.375
    // s at 1.
    currentDiffValue = parent->DifficultyValue();
    parent->UpdateTargetInfo();
    parent->FaceCurrentTarget();
    UpdateTargetVector();
    if (usePowerUpEffect && !disablePowerUpEffect) {
        ActivatePowerUpEffect(spellCastColor, armorCastColor2, std::exchange(parent->powerUpEffectActive, true));
    }
}

void Boss::BossSkillState::OnExit() {
    // The exchanged flags undo only what this run did, so a skill that never called
    // PassThroughActors or SetDashStats leaves those alone.
    if (std::exchange(passesThrough, false)) parent->ToggleFloorContact(true);
    if (std::exchange(setsDashStats, false)) {
        parent->movement->dashSpeedStat.RemoveMod(dashSpeedMod);
        parent->movement->dashDurationStat.RemoveMod(dashDurationMod);
    }
    if (!usePowerUpEffect) return;
    const std::string& next = fsm->NextStateName();
    // The outline stays on between the skills of a pattern and goes out ahead of these states.
    // They are found by a part of their name, so a skill with one of these words in its name would
    // put it out too.
    if (Contains(next, "Idle") || Contains(next, "Hurt") || Contains(next, "Dead")) {
        DeactivatePowerUpEffect();
        parent->powerUpEffectActive = false;
    }
    if (const Ref<PowerUpEffect> glow = std::exchange(powerUpEffect, nullptr)) glow->Deactivate();
}

// Where the target stands now is the host's look at it, which a guest's copy takes from the host.
Vec2 Boss::BossSkillState::UpdateTargetVector(bool updateInfo, bool useTransform) {
    if (updateInfo) parent->UpdateTargetInfo();
    const TargetInfo& target = parent->closestTargetInfo();
    if (!target || (useTransform && !parent->HasLiveTarget())) return targetVector = {};
    const Vec2 aimPoint = useTransform       ? parent->LookAtTarget(useTargetHurtBox)
                          : useTargetHurtBox ? target.hurtBoxPosition
                                             : target.position;
    if (!useTargetHurtBox) return targetVector = (aimPoint - parent->Position()).Normalized();
    // With the hurt boxes on the same spot, an aim from the attack origin could still point
    // somewhere, so the overlap is tested first and gives no direction.
    if ((aimPoint - parent->HurtBoxPosition()).Normalized() == Vec2::Zero) return targetVector = {};
    return targetVector = (aimPoint - AttackOrigin()).Normalized();
}

void Boss::BossSkillState::PassThroughActors() {
    passesThrough = true;
    parent->ToggleFloorContact(false);
}

void Boss::BossSkillState::SetDashStats(float speed, float duration) {
    setsDashStats = true;
    dashSpeedMod->modValue = speed;
    dashDurationMod->modValue = duration;
    parent->movement->dashSpeedStat.AddMod(dashSpeedMod);
    parent->movement->dashDurationStat.AddMod(dashDurationMod);
}

// Call SetDashStats first: the timer takes its length from that mod.
void Boss::BossSkillState::BeginDash(Vec2 direction) const {
    parent->movement->moveVector = parent->movement->dashVector = direction;
    parent->movement->dashTimer = dashDurationMod->modValue;
}

void Boss::BossSkillState::FaceAlong(Vec2 direction, int validAxisCount) const {
    parent->FaceTarget(parent->Position() + direction, validAxisCount);
}

void Boss::BossSkillState::Play(std::string_view clip, float normalizedTime) const {
    PlayDirectional(parent->anim, clip, normalizedTime);
}

void Boss::BossSkillState::PlayFacing(std::string_view clip, float normalizedTime) const {
    PlayDirectional(parent->anim, clip, parent->facingDirection, normalizedTime);
}

void Boss::BossSkillState::PlaySound(std::string_view audioID) const {
    Sounds::PlayAudioWithDistance(audioID, parent->Position());
}

void Boss::BossUltimateState::OnEnter() {
    BossSkillState::OnEnter();
    if (!std::exchange(queueUltimate, false)) return;
    isUltimate = parent->ultUsed = true;
    Log::Info("{}: {} begins her ultimate, {}", Time::Frame(), parent->Name(), name);
    parent->OverdriveBurst(80);
}

void Boss::BossUltimateState::OnExit() {
    BossSkillState::OnExit();
    if (std::exchange(isUltimate, false)) SetUltIsReady(false);
}

// Both ways stop the running timer, so false starts the whole cooldown afresh: by default 30 s at
// difficulty value 0, 25 s at 0.5.
void Boss::BossUltimateState::SetUltIsReady(bool ready) {
    ultCooldownTimer.Stop();
    if (!ready) ultCooldownTimer.Begin(UltCDTime());
}

void Boss::BossDashSkillState::OnEnter() {
    BossSkillState::OnEnter();
    SetDashStats(dashSpeed, dashDuration);
    PassThroughActors();
    ResetReadyVars();
}

// Takes one step for each call, and none while a dash runs. With maxDashCount 2: start (counter
// 1), end and pause, reset as 1 < 2, start (counter 2), end and pause, then the base takes over.
void Boss::BossDashSkillState::ExecuteSkill() {
    if (isDashing) return;
    if (!dashStarted) {
        dashStarted = isDashing = StartDash();
    } else if (!dashCompleted) {
        dashCompleted = EndDash();
    } else {
        AllDashesCompleted() ? BossSkillState::ExecuteSkill() : ResetReadyVars();
    }
}

void Boss::BossDashSkillState::FixedUpdate() {
    if (!isDashing || !parent->movement->DashToTarget()) return;
    isDashing = false;
    if (endDashSpeed > 0) parent->movement->MoveToMoveVector(endDashSpeed);
}

bool Boss::BossDashSkillState::StartDash() {
    if (useRetargeting) UpdateMovementVars();
    FaceAlong(targetVector);
    ++dashes->counter;
    return true;
}

bool Boss::BossDashSkillState::EndDash() {
    // BeginWindup rather than WindUpFor, so that the pause leaves `windupTime` as it was.
    BeginWindup(dashInterval);
    FaceAlong(targetVector);
    return true;
}
