/*
 * Runs a timed buff beside the state that cast it. OnEnter fixes the duration, ExecuteSkill starts
 * the ActivateBuff routine, and that routine switches the buff on, ticks it, and starts the
 * cooldown when the time is up.
 */
#include "player/skills/buff_skill.h"

#include "core/skills/stat_data.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/scene/routine.h"
#include "game/camera/camera_shake.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

Player::UseBuffSkill::UseBuffSkill(std::string newName, FSM* newFSM, Player* newEnt)
    : SkillState(std::move(newName), newFSM, newEnt) {
    isBuffSkill = true;
    // Keeps BaseOnEnter and OnExit from starting the cooldown, which ActivateBuff does.
    disableStartCooldown = true;
    SetAnimTimes(0.25f, 0.2f, 0.3f, 0.35f, 0.4f, 1);
}

void Player::UseBuffSkill::OnEnter() {
    SkillState::OnEnter();
    SetBuffDuration();
    durationStopwatch.SetDelay(buffDuration);
}

void Player::UseBuffSkill::SetBuffDuration() {
    buffDuration = skillData->GetValue<float>(StatData::durStr, currentLevel);
}

void Player::UseBuffSkill::SetBuffStatus(bool givenStatus) {
    currentPosition = parent->Position();
    attackPosition = parent->AttackOrigin();
    buffIsActive = givenStatus;
}

void Player::UseBuffSkill::ExecuteSkill() {
    SkillState::ExecuteSkill();
    ShakeCamera(0.2f);
    StartRoutine(ActivateBuff());
}

Routine Player::UseBuffSkill::ActivateBuff() {
    SetBuffStatus(true);
    // Must run before the loop, which would otherwise end at once.
    durationStopwatch.SetIsRunning(true);
    StartCastBar(durationStopwatch.ID(), false);
    while (durationStopwatch.IsRunning()) {
        // The first tick comes at once, so a 2 second buff gets about eight.
        if (!whileStopwatch.IsRunning()) {
            whileStopwatch.SetIsRunning(true);
            WhileBuffActive();
        }
        co_await NextFrame();
    }
    EndCastBar();
    StartCooldownTimer();
    // Cleared after the cooldown has started, so IsReady sees no gap between the two.
    SetBuffStatus(false);
}
