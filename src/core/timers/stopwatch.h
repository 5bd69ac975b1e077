#pragma once

#include "core/timers/timer_id.h"

// A stopwatch: one plain timer together with the delay that it runs for.
class Stopwatch {
public:
    explicit Stopwatch(float newDelay = 1.0f) : delay(newDelay) {}

    int ID() const { return timerID; }
    float Delay() const { return delay; }
    bool IsRunning() const;
    // The elapsed share of the delay; 1 when not running.
    float TimePercentage() const;

    // True starts a new timer under a new id, whether or not one is running; false stops the current one.
    void SetIsRunning(bool running);
    void SetIsPaused(bool paused);
    void SetDelay(float newDelay, bool stopCurrent = false, bool autoStart = false);
    // Runs the whole delay again from now, keeping the id if there is one.
    void Refresh();

private:
    int timerID = noTimer;
    float delay;
};
