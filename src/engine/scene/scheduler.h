#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/routine.h"

class Component;

// One started routine, with the routines that it is awaiting stacked on top of it.
class RoutineTask : public Referable {
public:
    RoutineTask(Component& owner, Routine routine);

    // Runs to the next wait.
    void Resume();
    void Stop();
    bool IsDue(Wait::Kind phase) const;

    void BeginWait(const Wait& next);
    void Push(Routine routine) { stack.push_back(std::move(routine)); }

    Component& owner;

private:
    std::vector<Routine> stack;
    Wait wait;
    float deadline = 0.0f;
    int waitFrame = 0;
    uint64_t waitPass = 0;
};

// Runs routines and delayed calls. Internal to the scene module.
class Scheduler {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static void StopAll(Component& owner);
    // Resumes what is due. The phase is NextFrame (which includes timed and conditional waits), PhysicsStep or
    // EndOfFrame.
    static void Resume(Wait::Kind phase);
    // Frees the routines that have ended. Never called from inside one.
    static void Sweep();

    // A period above zero repeats the call.
    static void CallLater(Component& owner, std::string name, float delay, float period, std::function<void()> call);
    // An empty name stands for all of the owner's calls.
    static void CancelCalls(const Component& owner, std::string_view name);
    static bool HasCall(const Component& owner, std::string_view name);
    static void RunDueCalls();
};
