/*
 * Measures each frame's length on the real clock and lets waits add those lengths up, so both go
 * on at a time scale of 0.
 */
#include "game/time/time_scale_independent_update.h"
#include "engine/base/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine.h"

void TimeScaleIndependentUpdate::Awake() { previousTimeSinceStartup = Time::Real(); }

void TimeScaleIndependentUpdate::Update() {
    deltaTime = Time::Real() - std::exchange(previousTimeSinceStartup, Time::Real());
    if (deltaTime >= 0) return;
    Log::Warning("Delta time less than zero, discarding (delta time was {})", deltaTime);
    // A negative length would make waits last longer; 0 only holds them for this frame.
    deltaTime = 0;
}

Routine TimeScaleIndependentUpdate::TimeScaleIndependentWaitForSeconds(float seconds) {
    for (float elapsed = 0; elapsed < seconds; elapsed += deltaTime) co_await NextFrame();
}
