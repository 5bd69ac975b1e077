/*
 * Starts, shortens and resets an actor's cooldowns, looked up by ID. A plain skill gets one timer
 * from StartCooldownTimer; a charge skill gets a routine that watches a repeating timer and adds
 * the charges as they fall due. The timer ID stored in the cooldown ties the two together: whoever
 * replaces or clears it ends the routine that was watching the old one.
 */
#include "core/skills/cooldown_manager.h"

#include "core/skills/cooldown.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "core/world_hooks.h"
#include "engine/scene/routine.h"

class IState;
class StatData;

namespace {

// A cycle that is under way keeps its progress.
void BeginChargeTimers(Cooldown& cooldown) {
    const float length = cooldown.MaxTime();
    // Read before the old timer is stopped: if a second use comes with 4 of 10 seconds left, the
    // new timer begins with 4, not 10.
    const float untilNext = cooldown.IsCharging() ? cooldown.RemainingTime() : length;
    TimerService::Stop(cooldown.remainingTimeStopwatchID);
    cooldown.remainingTimeStopwatchID = TimerService::Begin(untilNext, true, length, cooldown.ChargesMissing());
    cooldown.SetIsCharging(true);
    // With no charge left Ready is false anyway, so the delay is timed only while one remains.
    if (cooldown.chargeCount > 0 && cooldown.chargeDelayTime > 0) {
        cooldown.delayStopwatchID = TimerService::Begin(cooldown.chargeDelayTime);
    }
}

// Ends when the charges are full, or when a reset or a later use has replaced its timer.
Routine RegainCharges(Shared<Cooldown> cooldown) {
    if (!cooldown) co_return;
    BeginChargeTimers(*cooldown);
    const int timer = cooldown->remainingTimeStopwatchID;
    // A later use stores a new ID through BeginChargeTimers, so the older routine drops out and
    // two never add charges side by side.
    while (cooldown->remainingTimeStopwatchID == timer) {
        const StopwatchState state = TimerService::CheckInterval(timer);
        if (state == StopwatchState::Done) break;
        // Compares the count from before the increment: the ping is asked for when the skill goes
        // from no charge to one, not on later charges.
        if (state == StopwatchState::Ready && cooldown->chargeCount++ == 0) cooldown->queueCDPing = true;
        co_await NextFrame();
    }
}

void Shorten(Cooldown& cooldown, float amount, bool normalized) {
    if (normalized) {
        const float shareLeft = 1 - cooldown.TimePercentage();
        if (shareLeft == 0) return;
        // Gives the running cycle's full length, which an override may have set apart from
        // MaxTime. With 6 seconds left at 25 percent, 6 / 0.75 = 8, so an amount of 0.5 takes off
        // 4 seconds. An idle timer reads as 1, and the return above avoids dividing by 0.
        amount *= cooldown.RemainingTime() / shareLeft;
    }
    cooldown.ReduceRemainingTime(amount);
}

void ShowHourglass(Entity* player) {
    if (player && WorldHooks::pingHud) WorldHooks::pingHud(*player, "HourglassUI");
}

}  // namespace

Cooldown& CooldownManager::Add(std::string_view givenID, float givenTime, Shared<StatData> givenData, IState* givenSS) {
    // A RegainCharges still running for a replaced cooldown holds the old object and goes on
    // filling that one.
    return *(cooldowns[std::string(givenID)] =
                 Shared<Cooldown>::Make(givenID, givenTime, std::move(givenData), givenSS));
}

Shared<Cooldown> CooldownManager::Find(std::string_view cooldownID) const {
    const Shared<Cooldown>* cooldown = cooldowns.Find(cooldownID);
    return cooldown ? *cooldown : nullptr;
}

bool CooldownManager::CheckCooldown(std::string_view cooldownID) const {
    const auto cooldown = Find(cooldownID);
    return cooldown && cooldown->Ready();
}

float CooldownManager::GetRemainingTime(std::string_view cooldownID) const {
    const auto cooldown = Find(cooldownID);
    return cooldown ? cooldown->RemainingTime() : 0;
}

float CooldownManager::GetMaxTime(std::string_view cooldownID) const {
    const auto cooldown = Find(cooldownID);
    return cooldown ? cooldown->MaxTime() : 0;
}

float CooldownManager::GetTotalChargeSkillProgress(std::string_view cooldownID) const {
    const auto cooldown = Find(cooldownID);
    if (!cooldown || !cooldown->isChargeSkill) return 0;
    // Full charges are answered apart, because an idle timer counts as 1: 3 of 3 would give (1 +
    // 3) / 3.
    return cooldown->ChargesMissing() == 0 ? 1 : cooldown->TotalChargePercentage();
}

void CooldownManager::StartCooldownTimer(std::string_view cooldownID, float cooldownOverride) {
    const auto cooldown = Find(cooldownID);
    if (!cooldown) return;
    cooldown->remainingTimeStopwatchID =
        TimerService::Begin(cooldownOverride > 0 ? cooldownOverride : cooldown->MaxTime());
    cooldown->SetIsCharging(true);
    // Comes last, so that handlers that look at the cooldown find its new timer in place.
    AnnounceStartCDEvent(cooldownID);
}

Routine CooldownManager::StartChargeCounter(std::string_view cooldownID) const {
    // The lookup happens here and the routine keeps the cooldown itself, so the caller's ID need
    // not outlive this call.
    return RegainCharges(Find(cooldownID));
}

void CooldownManager::LowerCoolDownTimer(std::string_view cooldownID, float reductionAmount, Entity* player,
                                         bool showCooldownPing, bool useNormalizedVal) {
    const auto cooldown = Find(cooldownID);
    if (!cooldown) return;
    Shorten(*cooldown, reductionAmount, useNormalizedVal);
    if (showCooldownPing) ShowHourglass(player);
}

void CooldownManager::LowerAllCoolDownTimers(float reductionAmount, Entity* player, bool showCooldownPing,
                                             bool useNormalizedVal) {
    // A normalised amount is worked out for each cooldown from its own cycle.
    for (const auto& [id, cooldown] : cooldowns) Shorten(*cooldown, reductionAmount, useNormalizedVal);
    if (showCooldownPing) ShowHourglass(player);
}

void CooldownManager::ResetCooldown(std::string_view cooldownID) {
    if (const auto cooldown = Find(cooldownID)) cooldown->Reset();
}

void CooldownManager::ResetCooldowns() {
    for (const auto& [id, cooldown] : cooldowns) cooldown->Reset();
}
