#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/base/ref.h"

class RoutineTask;

// What a routine waits for; made by the functions below and by RoutineHandle. It holds no state, so one may be kept
// and awaited by many routines.
struct Wait {
    enum class Kind { NextFrame, EndOfFrame, PhysicsStep, Seconds, RealSeconds, Condition };

    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> condition;

    bool await_ready() const { return kind == Kind::Condition && condition(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const {}
};

inline Wait NextFrame() { return {Wait::Kind::NextFrame}; }
// After this frame is drawn.
inline Wait EndOfFrame() { return {Wait::Kind::EndOfFrame}; }
// After the contacts of the step that is under way, or else of the next one; still inside that step.
inline Wait PhysicsStep() { return {Wait::Kind::PhysicsStep}; }
// Game time. Both timed waits last at least until the next frame.
inline Wait Seconds(float seconds) { return {Wait::Kind::Seconds, seconds}; }
inline Wait RealSeconds(float seconds) { return {Wait::Kind::RealSeconds, seconds}; }
// Tested at once, and then in every frame.
inline Wait Until(std::function<bool()> condition) { return {Wait::Kind::Condition, 0.0f, std::move(condition)}; }

// A procedure that is spread over time. It does nothing until it is given to Component::StartRoutine or awaited by
// another routine, which then runs it as a part of itself.
//
// Take arguments by value and never write one as a capturing lambda: the caller's stack is gone after the first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::exception_ptr failure;
    };
    using Frame = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    ~Routine() {
        if (frame) frame.destroy();
    }

    bool await_ready() const { return !frame; }
    void await_suspend(std::coroutine_handle<>);
    void await_resume() const {}

private:
    friend class RoutineTask;
    explicit Routine(Frame frame) : frame(frame) {}

    Frame frame;
};

// Names a started routine. It is true while that runs, and can be awaited.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(Ref<RoutineTask> task) : task(task) {}

    bool IsRunning() const { return task != nullptr; }
    explicit operator bool() const { return IsRunning(); }
    // A routine that stops itself runs on to its next wait.
    void Stop() const;

    Wait operator co_await() const {
        return Until([routine = *this] { return !routine; });
    }

private:
    Ref<RoutineTask> task;
};
