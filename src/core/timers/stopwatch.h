#pragma once

#include "core/timers/timer_service.h"

// A stopwatch: one plain timer together with the delay that it runs for.
class Stopwatch {
public:
    explicit Stopwatch(float newDelay = 1.0f) : delay(newDelay) {}

    int ID() const { return timerID; }
    float Delay() const { return delay; }
    bool IsRunning() const { return !TimerService::Check(timerID); }
    // The elapsed share of the delay; 1 when not running.
    float TimePercentage() const { return TimerService::GetTimePercentage(timerID); }

    // True starts a new timer under a new id, whether or not one is running; false stops the current one.
    void SetIsRunning(bool running) {
        if (running) {
            timerID = TimerService::Begin(delay);
        } else {
            TimerService::Stop(timerID);
        }
    }

    void SetIsPaused(bool paused) { paused ? TimerService::Pause(timerID) : TimerService::Resume(timerID); }

    void SetDelay(float newDelay, bool stopCurrent = false, bool autoStart = false) {
        delay = newDelay;
        if (stopCurrent) SetIsRunning(false);
        if (autoStart) SetIsRunning(true);
    }

    // Runs the whole delay again from now, keeping the id if there is one.
    void Refresh() { TimerService::Refresh(timerID, delay); }

private:
    int timerID = noTimer;
    float delay;
};
