/*
 * Runs delays on TimerService. Stopwatch keeps an id and asks the service each time. KeptStopwatch
 * also notes the end and the Lost count at the start and answers from them, turning to the table
 * when either reading is not a number.
 */
#include "core/timers/stopwatch.h"

#include "core/timers/timer_service.h"

#include <cmath>
#include <cstdint>
#include <limits>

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
    // Stored first, so that autoStart uses it. With neither flag a running timer keeps its old
    // end.
    delay = newDelay;
    if (stopCurrent) SetIsRunning(false);
    if (autoStart) SetIsRunning(true);
}

void Stopwatch::Refresh() { TimerService::Refresh(timerID, delay); }

bool KeptStopwatch::IsRunning() const {
    const float now = TimerService::NowUnlessLostSince(lostAtStart);
    return std::isnan(end) || std::isnan(now) ? !TimerService::Check(timerID) : end > now;
}

float KeptStopwatch::TimePercentage() const {
    const float now = TimerService::NowUnlessLostSince(lostAtStart);
    if (std::isnan(end) || std::isnan(now)) return TimerService::GetTimePercentage(timerID);
    // With a delay of 2, an end at 10 and the clock at 9.5 this gives 0.75.
    return end > now ? 1 - (end - now) / delay : 1;
}

void KeptStopwatch::SetIsRunning(bool running) {
    if (!running) {
        TimerService::Stop(timerID);
        // Below any clock time, so IsRunning is false without a look at the table.
        end = -std::numeric_limits<float>::infinity();
        return;
    }
    timerID = TimerService::Begin(delay);
    end = TimerService::PlainEnd(timerID);
    lostAtStart = static_cast<uint32_t>(TimerService::Lost());
    // A timer that ends as it begins is dropped only by the next Update, which the table alone tells.
    if (!(end > TimerService::Now())) end = std::numeric_limits<float>::quiet_NaN();
}

void KeptStopwatch::SetDelay(float newDelay, bool stopCurrent, bool autoStart) {
    delay = newDelay;
    if (stopCurrent) SetIsRunning(false);
    if (autoStart) SetIsRunning(true);
}
