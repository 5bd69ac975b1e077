#pragma once

// The clocks, in seconds. Game time follows the time scale; real time does not, and is simulated too when there is no
// window.
class Time {
public:
    // Game time at the start of this frame or, inside a physics step, of that step.
    static float Now() { return static_cast<float>(inPhysicsStep ? stepClock : gameClock); }
    // The game time that this frame or, inside a physics step, this step covers.
    static float Delta() { return inPhysicsStep ? stepLength : delta; }
    static float Real() { return static_cast<float>(realClock); }
    static float UnscaledDelta() { return unscaledDelta; }
    // Game time at the latest physics step.
    static float StepClock() { return static_cast<float>(stepClock); }
    static bool InPhysicsStep() { return inPhysicsStep; }
    // Counts the physics steps, and how far the frame is from the latest to the next, in 0..1.
    static int Step() { return step; }
    static float StepProgress() { return stepsDue > 0 ? static_cast<float>(stepsDue) : 0.0f; }
    static int Frame() { return frame; }

    static float Scale() { return scale; }
    static void SetScale(float value) { scale = value > 0.0f ? value : 0.0f; }
    // In game time. No step runs while it is 0.
    static float StepLength() { return stepLength; }
    static void SetStepLength(float value) { stepLength = value > 0.0f ? value : 0.0f; }

    static constexpr float FrameLength = 1.0f / 60.0f;
    static constexpr float LongestFrame = 0.1f;
    static constexpr float DefaultStepLength = 0.01f;

private:
    friend class Engine;

    // The clocks are double so that they still count single steps after hours of play.
    static inline double gameClock = 0, stepClock = 0, realClock = 0;
    static inline double stepsDue = 0;
    static inline float delta = 0.0f, unscaledDelta = 0.0f, scale = 1.0f, stepLength = DefaultStepLength;
    static inline int frame = 0, step = 0;
    static inline bool inPhysicsStep = false;
};
