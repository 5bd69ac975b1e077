/*
 * Works out the length and progress of one skill's wait. The running time lives in TimerService;
 * the cooldown keeps two timer IDs, one for the wait or the next charge and one for the delay
 * between uses, and asks about them on each call.
 */
#include "core/skills/cooldown.h"

#include "core/fsm/state.h"
#include "core/skills/stat_data.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "core/world_hooks.h"

Cooldown::Cooldown(std::string_view givenID, float givenMaxTime, Shared<StatData> givenData, IState* givenSkill)
    : ID(givenID), statData(std::move(givenData)), skillState(givenSkill), maxTime(givenMaxTime) {}

float Cooldown::MaxTime() const {
    if (!statData) return maxTime;
    int level = statData->currentLevel;
    if (const IState* skill = skillState.Get(); skill && WorldHooks::skillLevel) {
        // A level below 0 from the hook leaves the stat data's current level in force.
        if (const int own = WorldHooks::skillLevel(*skill); own >= 0) level = own;
    }
    return statData->GetValue<float>(StatData::cdStr, level);
}

float Cooldown::TotalChargePercentage() const {
    const int maxCharges = MaxChargeCount();
    // With 1 of 3 charges and the next half regained: (0.5 + 1) / 3 = 0.5.
    return maxCharges > 0 ? (TimePercentage() + static_cast<float>(chargeCount)) / static_cast<float>(maxCharges) : 1;
}

void Cooldown::Reset() {
    // Clearing the ID also ends a running RegainCharges, which compares it with its own timer.
    TimerService::Stop(std::exchange(remainingTimeStopwatchID, noTimer));
    TimerService::Stop(std::exchange(delayStopwatchID, noTimer));
    if (isChargeSkill) chargeCount = MaxChargeCount();
}

bool Cooldown::IsCharging() const { return isCharging && !TimerService::Check(remainingTimeStopwatchID); }
float Cooldown::RemainingTime() const { return TimerService::GetRemainingTime(remainingTimeStopwatchID); }
float Cooldown::TimePercentage() const { return TimerService::GetTimePercentage(remainingTimeStopwatchID); }
bool Cooldown::OnChargeDelay() const { return isChargeSkill && !TimerService::Check(delayStopwatchID); }
float Cooldown::RemainingDelayTime() const { return TimerService::GetRemainingTime(delayStopwatchID); }
void Cooldown::ReduceRemainingTime(float seconds) {
    TimerService::ReduceTimeRemaining(remainingTimeStopwatchID, seconds);
}
