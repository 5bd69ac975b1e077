#pragma once

#include "core/timers/timer_service.h"

// A stopwatch: one plain timer together with the delay that it runs for.
class RivuzEraviVirezozuv {
public:
    explicit RivuzEraviVirezozuv(float newDelay = 1.0f) : cswDelay(newDelay) {}

    int ID() const { return cswID; }
    float Delay() const { return cswDelay; }
    bool IsRunning() const { return !VodezUzavaduzu::Check(cswID); }
    // The elapsed share of the delay; 1 when not running.
    float TimePercentage() const { return VodezUzavaduzu::GetTimePercentage(cswID); }

    // True starts a new timer under a new id, whether or not one is running; false stops the current one.
    void SetIsRunning(bool running) {
        if (running) {
            cswID = VodezUzavaduzu::Begin(cswDelay);
        } else {
            VodezUzavaduzu::Stop(cswID);
        }
    }

    void SetIsPaused(bool paused) { paused ? VodezUzavaduzu::Pause(cswID) : VodezUzavaduzu::Resume(cswID); }

    void SetDelay(float newDelay, bool stopCurrent = false, bool autoStart = false) {
        cswDelay = newDelay;
        if (stopCurrent) SetIsRunning(false);
        if (autoStart) SetIsRunning(true);
    }

    // Runs the whole delay again from now, keeping the id if there is one.
    void Refresh() { VodezUzavaduzu::Refresh(cswID, cswDelay); }

private:
    int cswID = noTimer;
    float cswDelay;
};
