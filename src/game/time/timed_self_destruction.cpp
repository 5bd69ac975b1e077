/*
 * Starts a timer of lifeTime as the object wakes, and destroys the object in the Update that finds
 * it done.
 */
#include "game/time/timed_self_destruction.h"
#include "core/timers/timer_service.h"
#include "engine/scene/component.h"

REGISTER_COMPONENT(TimedSelfDestruction);

void TimedSelfDestruction::Awake() { lifeTimeStopwatchID = TimerService::Begin(lifeTime); }

void TimedSelfDestruction::Update() {
    if (TimerService::Check(lifeTimeStopwatchID)) DestroyObject();
}
