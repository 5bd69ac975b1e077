#include "core/timers/stopwatch.h"

#include "core/timers/timer_service.h"

bool Stopwatch::IsRunning() const { return !TimerService::Check(timerID); }

float Stopwatch::TimePercentage() const { return TimerService::GetTimePercentage(timerID); }

void Stopwatch::SetIsRunning(bool running) {
    if (running) {
        timerID = TimerService::Begin(delay);
    } else {
        TimerService::Stop(timerID);
    }
}

void Stopwatch::SetIsPaused(bool paused) { paused ? TimerService::Pause(timerID) : TimerService::Resume(timerID); }

void Stopwatch::SetDelay(float newDelay, bool stopCurrent, bool autoStart) {
    delay = newDelay;
    if (stopCurrent) SetIsRunning(false);
    if (autoStart) SetIsRunning(true);
}

void Stopwatch::Refresh() { TimerService::Refresh(timerID, delay); }
