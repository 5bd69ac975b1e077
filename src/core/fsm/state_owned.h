#pragma once

#include <utility>

#include "core/fsm/state.h"
#include "core/timers/timer_service.h"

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

// A timer of one state. It is stopped as the state is entered again; a timer that is stopped, or was never begun,
// reads as done.
class StateTimer : public StateOwned {
public:
    using StateOwned::StateOwned;
    ~StateTimer() { Stop(); }

    void Begin(float seconds) {
        Stop();
        id = VodezUzavaduzu::Begin(seconds);
    }
    // Makes it end that long from now, keeping it if it runs.
    void Refresh(float seconds) { VodezUzavaduzu::Refresh(id, seconds); }
    void Stop() { VodezUzavaduzu::Stop(std::exchange(id, noTimer)); }
    void Pause() const { VodezUzavaduzu::Pause(id); }
    void Resume() const { VodezUzavaduzu::Resume(id); }

    bool Done() const { return VodezUzavaduzu::Check(id); }
    bool Running() const { return !Done(); }
    // The elapsed share of it; 1 once done.
    float Share() const { return VodezUzavaduzu::GetTimePercentage(id); }
    float Remaining() const { return VodezUzavaduzu::GetRemainingTime(id); }

protected:
    void Reset() override { Stop(); }

private:
    int id = noTimer;
};

// The scratch values of one run of a state, a struct of T's with their defaults, which each entry restores.
template <class T>
class Fresh : public StateOwned {
public:
    using StateOwned::StateOwned;

    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }

protected:
    void Reset() override { value = T{}; }

private:
    T value{};
};
