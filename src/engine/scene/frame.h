#pragma once

#include "engine/scene/clock.h"
#include "engine/scene/component.h"

// The places in a frame where the engine's other modules do their work.
enum class Phase {
    Input,    // first: devices, pointers and network messages
    Physics,  // in each physics step, after FixedUpdate and pending Starts: the solver and contacts
    Animate,  // after Update and routines
    Settle,   // after LateUpdate: particles, layout, sound, outgoing messages
    Draw,     // after destruction
    Reset,    // not part of a frame: Engine::Reset has destroyed every object
    Count
};

// Runs a function in a phase of every frame, lower `order` first; ties go by the function's name. Write it in a .cpp
// file.
#define ENGINE_HOOK(phase, order, function)                                       \
    [[maybe_unused]] static const bool JOIN_TOKENS(hookRegistered, __COUNTER__) = \
        Engine::AddHook(phase, order, #function, function)

// The frame loop. It knows nothing of windows: the platform's loop, the playtest tool or a test calls RunFrame.
class Engine {
public:
    // Scene loads; input; the physics steps that are due; Update; routines and delayed calls; animation; LateUpdate;
    // destruction; drawing.
    static void RunFrame(float realSeconds = Time::FrameLength);
    // One physics step alone.
    static void RunPhysicsStep();

    static void RequestQuit();
    static bool QuitRequested();
    // Tells the active components: OnFocusChanged and OnQuit.
    static void AnnounceFocus(bool focused);
    static void AnnounceQuit();

    // Destroys every object, survivors too, and restores the time scale. The clocks run on.
    static void Reset();

    static bool AddHook(Phase phase, int order, const char* name, void (*function)());

private:
    static void AdvanceClocks(float realSeconds);
    static void RunDueSteps();
};
