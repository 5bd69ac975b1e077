#pragma once

#include <cstdint>
#include <limits>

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

// A stopwatch that nothing but its owner starts, stops or changes, which keeps where its timer ends, so that a crowd's
// steps ask whether it runs and how far it has come without reading the timer table. A plain timer that is not paused
// ends at the first Update not before its end, or as the table loses it (TimerService::Lost), when it is read from the
// table again: it answers as a Stopwatch does while the clock runs on.
class KeptStopwatch {
public:
    explicit KeptStopwatch(float newDelay = 1.0f) : delay(newDelay), end(std::numeric_limits<float>::quiet_NaN()) {}

    float Delay() const { return delay; }
    bool IsRunning() const;
    float TimePercentage() const;

    void SetIsRunning(bool running);
    void SetDelay(float newDelay, bool stopCurrent = false, bool autoStart = false);

private:
    int timerID = noTimer;
    float delay;
    // Of the timer begun last, below every time once it is stopped; not a number while the table alone can tell.
    float end;
    uint32_t lostAtStart = 0;  // TimerService::Lost's low bits as it began
};
