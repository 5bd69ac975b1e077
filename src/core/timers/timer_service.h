#pragma once

#include <cstdint>

#include "core/timers/timer_id.h"

// The timer service. Every wait in the game is an entry of its table, known to its owner by a small id.
//
// The clock is game time and moves once per physics step, so timers slow down with the time scale and stand still in
// a pause. An id without an entry counts as finished; an owner never has to free anything.
//
//     id = TimerService::Begin(0.5f);                    // a plain timer
//     if (TimerService::Check(id)) ...                   // it has run out
//
//     id = TimerService::Begin(0, true, 0.25f, 4);       // four ticks, the first at once
//     switch (TimerService::CheckInterval(id)) ...       // poll once a frame
class TimerService {
public:
    // Drops every timer and restarts the clock and the ids.
    static void InitStopwatch();
    // Sets the clock, turns due intervals into charges (one per timer and call) and drops finished timers.
    static void Update(float curTime);

    // Starts a timer and returns its id. For an interval timer `timeValue` is the delay to the first of its
    // `totalIntervals` ticks; with no delay that tick is ready at once.
    static int Begin(float timeValue, bool useInterval = false, float intervalTime = 0, int totalIntervals = 0,
                     int startingCharges = 0);
    static void Stop(int id);
    static void Pause(int id);
    static void Resume(int id);

    // True when the timer has finished, was stopped or never began.
    static bool Check(int id);
    // For a watch over many timers that reads none of them: a plain timer that runs, and is not paused, ends at the
    // first Update whose time is not before its end, as its owner stops or changes it, or as the table drops it for
    // another (a full table hands its id on, InitStopwatch drops all), which `Lost` counts. Its end, or infinity for
    // any other id.
    static float PlainEnd(int id);
    static float Now();
    static uint64_t Lost();
    // For a watch that keeps where its plain timer ends (KeptStopwatch): the clock, or not a number if a timer has
    // been lost since Lost's low bits read `lostAtStart`.
    static float NowUnlessLostSince(uint32_t lostAtStart);
    static float GetRemainingTime(int id);
    // The elapsed share of a plain timer or of the current interval; 1 when finished. Not clamped.
    static float GetTimePercentage(int id);

    // Takes one due tick, if there is one. With `getCharge` false it only looks, and never answers Ready.
    static StopwatchState CheckInterval(int id, bool getCharge = true);
    static bool IntervalIsActive(int id);
    // Ticks that are due and not yet taken.
    static int GetRemainingCharges(int id);
    // Those, and the ticks still to come.
    static int GetRemainingIntervals(int id);

    // Makes the timer end `timeValue` from now. A finished timer comes back under its id; `noTimer` gets a fresh one.
    static void Refresh(int& id, float timeValue);
    static void ReduceTimeRemaining(int id, float timeReduction);

    // These three leave plain timers alone.
    static void RefreshIntervals(int id, int newIntervalsRemaining);
    static void IncrementRemainingIntervals(int id, int incrementCount = 0);
    static void SetIntervalTime(int id, float newIntervalTime);

    // The time since the last Update with spikes spread over later calls. Does not move the clock.
    static float GetSimDeltaTime(float curTime);
};

// An interval timer of so many ticks. Without a delay the first is due at once.
inline int BeginTicks(int count, float interval, float firstDelay = 0) {
    return TimerService::Begin(firstDelay, true, interval, count);
}
