#pragma once

#include "core/timers/timer_id.h"

// The level of the pale bar behind a health bar, which shows what the latest run of hits has taken as it drains away.
class HurtBar {
public:
    HurtBar(float healthUpdateDelayTime, float drainSpeed) : holdTime(healthUpdateDelayTime), drainSpeed(drainSpeed) {}

    void Reset() { prevHealth = changingHealth = 0; }
    // Once a frame.
    float Follow(float health);

private:
    float holdTime, drainSpeed;
    float prevHealth = 0, changingHealth = 0;
    int healthDelayStopwatchID = noTimer;
};
