/*
 * Drives the coroutines and delayed calls that belong to components, both kept in one process-wide
 * schedule. Starting a routine runs it at once to its first wait; later passes of
 * Scheduler::Resume ask each task whether its wait is over and, if so, run it to the next. The
 * task being run is recorded in the schedule, which is how an awaited Wait or Routine finds the
 * task to act on. Stopping and cancelling only mark entries, as either may happen while the lists
 * are being walked, and Sweep takes the marked ones out.
 */
#include "engine/scene/scheduler.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace {

struct DelayedCall {
    // Emptied when the call is cancelled or a one-off begins; such an entry matches no component
    // and waits for Sweep.
    Ref<Component> owner;
    std::string name;
    float time;
    float period;
    std::function<void()> call;

    bool Matches(const Component& of, std::string_view named) const {
        return owner == &of && (named.empty() || name == named);
    }
};

struct Schedule {
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    std::vector<DelayedCall> calls;
    RoutineTask* running = nullptr;
    // Advances as each call of Resume begins, so that a wait begun in one is not ended by the same one.
    uint64_t pass = 0;
};

Schedule& TheSchedule() {
    static auto& schedule = *new Schedule;
    return schedule;
}

// Lets a wait of exactly n frames end on the nth, whichever way the clock was rounded.
constexpr float clockTolerance = 1e-4f;

}  // namespace

// Needs a running task, so a Wait can be awaited only from within RoutineTask::Resume.
void Wait::await_suspend(std::coroutine_handle<>) const { TheSchedule().running->BeginWait(*this); }

void Routine::await_suspend(std::coroutine_handle<>) { TheSchedule().running->Push(std::move(*this)); }

void RoutineHandle::Stop() const {
    if (task) task->Stop();
}

RoutineTask::RoutineTask(Component& owner, Routine routine) : owner(owner) {
    ++owner.routineCount;
    Push(std::move(routine));
}

// Works from the top of the stack. A frame that awaited another routine leaves the stack deeper,
// so the loop goes on with the new top; a finished one is popped and its awaiter resumed in the
// same call; one that did neither is at a wait, which ends the loop.
void RoutineTask::Resume() {
    RoutineTask* outer = std::exchange(TheSchedule().running, this);
    while (IsAlive()) {
        const size_t depth = stack.size();
        const Routine::Frame frame = stack.back().frame;
        frame.resume();
        if (stack.size() > depth) continue;
        if (!frame.done()) break;
        if (const std::exception_ptr failure = frame.promise().failure) {
            Guarded("a routine of " + owner.ClassName(), [&] { std::rethrow_exception(failure); });
            Stop();
        }
        stack.pop_back();
        if (stack.empty()) Stop();
    }
    TheSchedule().running = outer;
}

// The frames stay on the stack, as a routine may stop its own task while one of them is executing.
// The check keeps routineCount from dropping twice.
void RoutineTask::Stop() {
    if (!IsAlive()) return;
    --owner.routineCount;
    Expire();
}

void RoutineTask::BeginWait(const Wait& next) {
    wait = next;
    waitFrame = Time::Frame();
    waitPass = TheSchedule().pass;
    deadline = (wait.kind == Wait::Kind::RealSeconds ? Time::Real() : Time::Now()) + wait.seconds;
}

bool RoutineTask::IsDue(Wait::Kind phase) const {
    using enum Wait::Kind;
    if (!IsAlive() || waitPass == TheSchedule().pass) return false;
    if (phase != NextFrame) return wait.kind == phase;
    const bool laterFrame = Time::Frame() > waitFrame;
    switch (wait.kind) {
        case NextFrame: return laterFrame;
        // A wait of 0.5 s begun at 10.0 has its deadline at 10.5, and a later frame at 10.49995
        // already ends it.
        case Seconds: return laterFrame && Time::Now() + std::min(clockTolerance, wait.seconds / 2) >= deadline;
        case RealSeconds: return laterFrame && Time::Real() + clockTolerance >= deadline;
        case Condition: return wait.condition();
        default: return false;
    }
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    RoutineTask* task =
        TheSchedule().tasks.emplace_back(std::make_unique<RoutineTask>(owner, std::move(routine))).get();
    task->Resume();
    return RoutineHandle(task);
}

void Scheduler::StopAll(Component& owner) {
    for (const auto& task : TheSchedule().tasks) {
        if (owner.routineCount == 0) return;
        if (task->IsAlive() && &task->owner == &owner) task->Stop();
    }
}

void Scheduler::Resume(Wait::Kind phase) {
    Schedule& schedule = TheSchedule();
    ++schedule.pass;
    // The count is taken first, so tasks started during this pass are not visited in it.
    for (size_t i = 0, count = schedule.tasks.size(); i < count; ++i) {
        RoutineTask& task = *schedule.tasks[i];
        try {
            if (task.IsDue(phase)) task.Resume();
        } catch (const std::exception& error) {
            Log::Error("a routine's condition in {}: {}", task.owner.ClassName(), error.what());
            task.Stop();
        }
    }
}

void Scheduler::Sweep() {
    // The locals of a stopped routine are destroyed only once the list is whole again, as they may start others.
    std::vector<std::unique_ptr<RoutineTask>> ended;
    for (auto& task : TheSchedule().tasks) {
        if (!task->IsAlive()) ended.push_back(std::move(task));
    }
    std::erase(TheSchedule().tasks, nullptr);
    std::erase_if(TheSchedule().calls, [](const DelayedCall& call) { return !call.owner; });
}

void Scheduler::CallLater(Component& owner, std::string name, float delay, float period, std::function<void()> call) {
    TheSchedule().calls.push_back({&owner, std::move(name), Time::Now() + delay, period, std::move(call)});
}

void Scheduler::CancelCalls(const Component& owner, std::string_view name) {
    for (DelayedCall& call : TheSchedule().calls) {
        if (call.Matches(owner, name)) call.owner = nullptr;
    }
}

bool Scheduler::HasCall(const Component& owner, std::string_view name) {
    const std::vector<DelayedCall>& calls = TheSchedule().calls;
    return std::any_of(calls.begin(), calls.end(), [&](const DelayedCall& call) { return call.Matches(owner, name); });
}

void Scheduler::RunDueCalls() {
    std::vector<DelayedCall>& calls = TheSchedule().calls;
    for (size_t i = 0, count = calls.size(); i < count; ++i) {
        if (!calls[i].owner || calls[i].time > Time::Now() + clockTolerance) continue;
        // Copied, because the call may add others and so move the vector's elements.
        const DelayedCall due = calls[i];
        // Counted from the due time, not from now, so lateness does not add up: due at 2.0 with a
        // period of 0.5 and run at 2.03, it is next due at 2.5.
        calls[i].time += due.period;
        if (due.period <= 0.0f) calls[i].owner = nullptr;
        Guarded(due.owner->ClassName(), due.call);
    }
}
