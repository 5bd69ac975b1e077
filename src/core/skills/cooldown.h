#pragma once

#include <string>

#include "core/stats/var_stat.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

class IState;
class StatData;

// The wait between two uses of one skill. A charge skill stores several uses, which come back one at a time.
class Cooldown {
public:
    Cooldown() = default;
    Cooldown(std::string_view givenID, float givenMaxTime, Shared<StatData> givenData = {},
             IState* givenSkill = nullptr);

    // The length: the stat data's "cooldown" at the skill's level or, without stat data, the fixed one.
    float MaxTime() const;
    void SetMaxTime(float value) {
        if (!statData) maxTime = value;
    }

    bool Ready() const { return isChargeSkill ? !OnChargeDelay() && chargeCount > 0 : !IsCharging(); }
    bool IsCharging() const;
    void SetIsCharging(bool value) { isCharging = value; }
    float RemainingTime() const;
    // Of the cycle that is running; 1 when none is.
    float TimePercentage() const;

    bool OnChargeDelay() const;
    float RemainingDelayTime() const;
    int MaxChargeCount() const { return Math::CeilToInt(maxChargeStat.ModifiedValue()); }
    // Drops the modifiers on the old maximum.
    void SetMaxChargeCount(int count) { maxChargeStat.Initialize(static_cast<float>(count)); }
    int ChargesMissing() const { return MaxChargeCount() - chargeCount; }
    float TotalChargePercentage() const;

    // Makes it ready at once, with all its charges.
    void Reset();
    void ReduceRemainingTime(float seconds);
    void ReduceTimePercentage(float givenPercent) { ReduceRemainingTime(MaxTime() * givenPercent); }

    std::string ID;
    int remainingTimeStopwatchID = noTimer;
    // Asks the cooldown bar to flash once the skill is ready; the bar clears it.
    bool queueCDPing = false;

    bool isChargeSkill = false;
    SyncedNumVarStat maxChargeStat;
    int chargeCount = 0;        // The skill lowers it itself when it uses one.
    float chargeDelayTime = 0;  // The least time between two uses.
    int delayStopwatchID = noTimer;

    Shared<StatData> statData;
    Ref<IState> skillState;  // A player's arcana, whose level picks the length.

private:
    bool isCharging = false;
    float maxTime = 1;
};
