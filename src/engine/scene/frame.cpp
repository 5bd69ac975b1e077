/*
 * Drives a frame in a fixed order: scene loads, clocks, input, physics steps that are due,
 * updates, animation, destruction, drawing. Other modules join in through hooks, kept in one
 * sorted list per phase and run between the world's own lists. The clocks must advance before the
 * steps, which are counted from this frame's delta.
 */
#include "engine/scene/frame.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/pending_starts.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace {

struct Hook {
    int order;
    std::string_view name;
    void (*function)();
};

// Made at first use and never destroyed, as hooks register from static initialisers of other
// files, which run in no set order.
std::vector<Hook>& Hooks(Phase phase) {
    static auto& hooks = *new std::array<std::vector<Hook>, static_cast<size_t>(Phase::Count)>;
    return hooks[static_cast<size_t>(phase)];
}

void RunHooks(Phase phase) {
    for (const Hook& hook : Hooks(phase)) Guarded(hook.name, hook.function);
}

template <class Notice>
void TellActiveComponents(Notice notice) {
    for (const Ref<Component>& component : Scenes::FindComponents<Component>()) {
        // Tested at its turn, since an earlier notice may have destroyed the component.
        if (component) Guarded(component->ClassName(), [&] { notice(*component); });
    }
}

// Bounds a frame's work when the step is far shorter than the time scale calls for.
constexpr double maxStepsPerFrame = 32;

bool quitRequested = false;

}  // namespace

bool Engine::AddHook(Phase phase, int order, const char* name, void (*function)()) {
    std::vector<Hook>& hooks = Hooks(phase);
    hooks.push_back({order, name, function});
    // Hooks register in an order that may differ between builds; sorting by order, then name,
    // makes them run alike in each.
    std::sort(hooks.begin(), hooks.end(),
              [](const Hook& a, const Hook& b) { return std::tie(a.order, a.name) < std::tie(b.order, b.name); });
    return true;
}

void Engine::RunFrame(float realSeconds) {
    World& world = World::Get();
    Scenes::RunPendingLoads();
    AdvanceClocks(realSeconds);
    RunHooks(Phase::Input);
    RunDueSteps();
    world.RunList(World::UpdateList);
    world.RunPendingStarts();
    Scheduler::Resume(Wait::Kind::NextFrame);
    Scheduler::RunDueCalls();
    RunHooks(Phase::Animate);
    world.RunList(World::LateUpdateList);
    world.RunPendingStarts();
    RunHooks(Phase::Settle);
    world.DestroyCondemned();
    RunHooks(Phase::Draw);
    Scheduler::Resume(Wait::Kind::EndOfFrame);
    world.FreeDestroyed();
    Scenes::BuildPendingLoads();
}

void Engine::AdvanceClocks(float realSeconds) {
    ++Time::frame;
    Time::unscaledDelta = Math::Clamp(realSeconds, 0.0f, Time::LongestFrame);
    Time::delta = Time::unscaledDelta * Time::scale;
    // Takes the whole real time, while the deltas stop at LongestFrame, so a long stall leaves the
    // game clock behind this one.
    Time::realClock += static_cast<double>(std::max(realSeconds, 0.0f));
    Time::gameClock += static_cast<double>(Time::delta);
}

// What is due is counted in steps, not seconds, so that a change of the step's length causes no burst of steps.
void Engine::RunDueSteps() {
    if (Time::stepLength == 0.0f) return;
    // With a delta of 0.05 and steps of 0.02, 2.5 steps are due: two run and 0.5 carries over.
    // What exceeds the cap is dropped.
    Time::stepsDue = std::min(Time::stepsDue + static_cast<double>(Time::delta / Time::stepLength), maxStepsPerFrame);
    // Lets a sum that rounding left just short of 1 still run its step.
    constexpr double almostOne = 0.9999;
    while (Time::stepsDue >= almostOne) {
        Time::stepsDue -= 1;
        // A step may itself stop time; those still due are then used up without running.
        if (Time::stepLength == 0.0f || Time::scale == 0.0f) continue;
        // In that example the two steps stand 0.03 and 0.01 behind the game clock. The maximum
        // keeps this clock from running back when steps grow longer.
        Time::stepClock =
            std::max(Time::stepClock, Time::gameClock - Time::stepsDue * static_cast<double>(Time::stepLength));
        RunPhysicsStep();
    }
}

// Called alone, it moves neither stepClock nor stepsDue.
void Engine::RunPhysicsStep() {
    Time::inPhysicsStep = true;
    ++Time::step;
    World::Get().RunList(World::FixedUpdateList);
    World::Get().RunPendingStarts();
    RunHooks(Phase::Physics);
    Scheduler::Resume(Wait::Kind::PhysicsStep);
    Time::inPhysicsStep = false;
}

void RunPendingStarts() { World::Get().RunPendingStarts(); }

// Only sets a flag, which RunFrame does not read: the loop that calls RunFrame must ask
// QuitRequested.
void Engine::RequestQuit() { quitRequested = true; }
bool Engine::QuitRequested() { return quitRequested; }

void Engine::AnnounceFocus(bool focused) {
    TellActiveComponents([focused](Component& component) { component.OnFocusChanged(focused); });
}

void Engine::AnnounceQuit() {
    TellActiveComponents([](Component& component) { component.OnQuit(); });
}

void Engine::Reset() {
    Scenes::Reset();
    Template::ReloadAll();
    Time::SetScale(1.0f);
    Time::SetStepLength(Time::DefaultStepLength);
    // The clocks start again, as the timers read them in single precision: a game that began later would round its
    // moments otherwise, and could play a frame apart.
    Time::gameClock = Time::stepClock = Time::realClock = 0;
    Time::delta = Time::unscaledDelta = 0;
    Time::stepsDue = 0;
    quitRequested = false;
    // Last, so that these hooks find the clocks already at zero.
    RunHooks(Phase::Reset);
}
