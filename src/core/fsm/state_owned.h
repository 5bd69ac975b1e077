#pragma once

#include "core/timers/timer_id.h"

class IState;

// What belongs to one run of a state: its machine puts it back as it was each time it enters the state, before the
// state's OnEnter, so that a state need not reset its timers and scratch values by hand. It is a member of the state,
// made with the state itself:
//
//     class LeapState : public State<Enemy, Enemy::SkillState> {
//         struct Run {
//             bool landed = false;
//             Vec2 from;
//         };
//         StateTimer hang{*this};
//         Fresh<Run> run{*this};
//     };
class StateOwned {
public:
    explicit StateOwned(const IState& state);
    StateOwned(const StateOwned&) = delete;
    StateOwned& operator=(const StateOwned&) = delete;

    // Puts back all that the state owns. Its machine calls it as the state is entered.
    static void ResetAllOf(const IState& state);

protected:
    ~StateOwned();
    virtual void Reset() = 0;

private:
    const IState& state;
};

// A timer of one state, plain or of ticks. It is stopped as the state is entered again, unless it runs across the
// state's runs, as a cooldown from one run to the next does; a timer that is stopped, or was never begun, reads as
// done. It stops when its state goes.
class StateTimer : public StateOwned {
public:
    struct AcrossRuns {};

    using StateOwned::StateOwned;
    StateTimer(const IState& state, AcrossRuns) : StateOwned(state), acrossRuns(true) {}
    ~StateTimer() { Stop(); }

    void Begin(float seconds);
    // So many ticks, that far apart; without a delay the first is due at once.
    void BeginTicks(int count, float interval, float firstDelay = 0);
    // Takes the tick that is due, if there is one: Ready; Running while more are to come; Done after the last.
    StopwatchState Tick() const;
    // Makes it end that long from now, keeping it if it runs.
    void Refresh(float seconds);
    // Moves its end sooner; one that has ended stays so.
    void Shorten(float seconds) const;
    void Stop();
    void Pause() const;
    void Resume() const;

    bool Done() const;
    bool Running() const { return !Done(); }
    // The elapsed share of it; 1 once done.
    float Share() const;
    float Remaining() const;
    // For an effect that follows the timer, such as the stars of a stun.
    int Id() const { return id; }

protected:
    void Reset() override {
        if (!acrossRuns) Stop();
    }

private:
    int id = noTimer;
    bool acrossRuns = false;
};

// The scratch values of one run of a state, a struct of T's with their defaults, which each entry restores.
//
// A state whose OnEnter may turn a run down, leaving before it begins, keeps what the last run left until one does
// begin: it makes them `Fresh<Run> run{*this, Fresh<Run>::AsItBegins{}};` and calls `run.Begin()` where the run begins.
// A base state and a state built on it each keep their own, the base's named for what they are (`shot`, `progress`),
// so that the derived state's `run` hides none of them.
template <class T>
class Fresh : public StateOwned {
public:
    struct AsItBegins {};

    using StateOwned::StateOwned;
    Fresh(const IState& state, AsItBegins) : StateOwned(state), byEntry(false) {}

    // For those made AsItBegins: the run begins here.
    void Begin() { value = T{}; }

    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }

protected:
    void Reset() override {
        if (byEntry) value = T{};
    }

private:
    T value{};
    bool byEntry = true;
};
