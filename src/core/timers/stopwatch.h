#pragma once

#include "core/timers/timer_service.h"

// A stopwatch: one plain timer together with the delay that it runs for.
class Stopwatch {
public:
    explicit Stopwatch(float newDelay = 1.0f) : cswDelay(newDelay) {}

    int ID() const { return cswID; }
    float Delay() const { return cswDelay; }
    bool IsRunning() const { return !TimerService::Check(cswID); }
    // The elapsed share of the delay; 1 when not running.
    float TimePercentage() const { return TimerService::GetTimePercentage(cswID); }

    // True starts a new timer under a new id, whether or not one is running; false stops the current one.
    void SetIsRunning(bool running) {
        if (running) {
            cswID = TimerService::Begin(cswDelay);
        } else {
            TimerService::Stop(cswID);
        }
    }

    void SetIsPaused(bool paused) { paused ? TimerService::Pause(cswID) : TimerService::Resume(cswID); }

    void SetDelay(float newDelay, bool stopCurrent = false, bool autoStart = false) {
        cswDelay = newDelay;
        if (stopCurrent) SetIsRunning(false);
        if (autoStart) SetIsRunning(true);
    }

    // Runs the whole delay again from now, keeping the id if there is one.
    void Refresh() { TimerService::Refresh(cswID, cswDelay); }

private:
    int cswID = noTimer;
    float cswDelay;
};
