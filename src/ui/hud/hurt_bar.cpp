#include "ui/hud/hurt_bar.h"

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
