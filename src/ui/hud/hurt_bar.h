#pragma once

#include "core/timers/timer_id.h"

// The level of the pale bar behind a health bar, which shows what the latest run of hits has taken as it drains away.
class HurtBar {
public:
    HurtBar(float healthUpdateDelayTime, float drainSpeed) : holdTime(healthUpdateDelayTime), drainSpeed(drainSpeed) {}

    void Reset() {
        prevHealth = changingHealth = 0;
        fallenShare = -1;
    }
    // Once a frame.
    float Follow(float health);
    // The pale bar's share of `maximum`, once a frame in place of Follow. Once the health is gone, what the last blows
    // took drains within `fallenDrainTime` of real time rather than at a hit's pace, where a fallen boss's or partner's
    // bar read for seconds as health left; what has drained so stays drained should the health come back.
    float Share(float health, float maximum);
    // Whether the health is gone, and whether the pale bar has drained since.
    bool Fallen() const { return fallenShare >= 0; }
    bool Drained() const { return fallenShare == 0; }

    static constexpr float fallenDrainTime = 0.4f;

private:
    float holdTime, drainSpeed;
    float prevHealth = 0, changingHealth = 0;
    float fallenShare = -1;  // the pale bar's share as it drains once the health is gone
    int healthDelayStopwatchID = noTimer;
};
