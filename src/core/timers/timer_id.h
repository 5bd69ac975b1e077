#pragma once

// What a timer's id and a poll of it can hold, for the many that keep an id without starting or reading a timer in
// their header (timer_service.h holds the timers).

// What polling an interval timer found.
enum class StopwatchState {
    Done = -1,    // no such timer, or every tick has been taken
    Running = 0,  // more ticks are to come
    Ready = 1,    // a tick was due and has been taken
};

// What an id field holds while it names no timer. Never handed out, so it always reads as finished.
inline constexpr int noTimer = -1;
