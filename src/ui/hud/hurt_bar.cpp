/*
 * Follow carries the trailing level from frame to frame, and Share turns it into a fraction,
 * changing to a drain in real time once health is gone.
 */
#include "ui/hud/hurt_bar.h"

#include <algorithm>

#include "core/timers/timer_service.h"
#include "engine/scene/clock.h"

float HurtBar::Follow(float health) {
    if (health < prevHealth) {
        if (TimerService::Check(healthDelayStopwatchID)) changingHealth = prevHealth;
        healthDelayStopwatchID = TimerService::Begin(holdTime);
    }
    if (health < changingHealth) changingHealth -= drainSpeed * Time::Delta();
    prevHealth = health;
    return changingHealth;
}

float HurtBar::Share(float health, float maximum) {
    if (maximum <= 0) return 0;
    const float pale = Follow(health) / maximum;
    if (health > 0) {
        fallenShare = -1;
        return pale;
    }
    // The first frame takes the pale share as it is; after that, a frame of 0.1 s takes off 0.25.
    fallenShare = fallenShare < 0 ? pale : std::max(0.f, fallenShare - Time::UnscaledDelta() / fallenDrainTime);
    changingHealth = std::min(changingHealth, fallenShare * maximum);
    return std::min(pale, fallenShare);
}
