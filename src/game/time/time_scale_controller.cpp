#include "game/time/time_scale_controller.h"

#include "engine/base/math.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/flow/start_up.h"
#include "game/sound/sound_manager.h"

REGISTER_COMPONENT(TimeScaleController);
START_UP_OBJECT(Later, 10, "TimeScaleController", "Assets/Templates/TimeScaleController.template");

namespace {

// The real clock as the frame before this one began: this frame's real length runs from there to Time::Real(), where
// UnscaledDelta stops at the longest frame that the game counts.
float previousFrameReal = 0, thisFrameReal = 0;

void NoteFrameStart() { previousFrameReal = std::exchange(thisFrameReal, Time::Real()); }
void ForgetFrames() { previousFrameReal = thisFrameReal = 0; }

}  // namespace

ENGINE_HOOK(Phase::Input, 0, NoteFrameStart);
ENGINE_HOOK(Phase::Reset, 0, ForgetFrames);

void TimeScaleController::Awake() {
    if (instance && instance != this) return DestroyObject();
    instance = this;
    Object().SurviveLoads();
    originalTimeScale = Time::Scale();
    delayInProgress = false;
}

void TimeScaleController::SetCurrentTimeScale(float value) {
    Time::SetScale(value);
    Time::SetStepLength(value * Time::DefaultStepLength);
}

void TimeScaleController::Pause(bool status) {
    if (status && !paused) timeScaleAtPause = Time::Scale();
    paused = status;
    SoundManager::TogglePause(status);
    SetCurrentTimeScale(paused ? 0 : delayInProgress ? timeScaleAtPause : originalTimeScale);
}

void TimeScaleController::SetTimeScaleDelayOverRealTime(float realTime, float timeScale, bool useEaseOut,
                                                        bool ignoreAllPrevDelays) {
    if (!instance) return;
    easeOut = useEaseOut;
    if (ignoreAllPrevDelays || Time::Scale() > timeScale) SetCurrentTimeScale(timeScale);
    if (ignoreAllPrevDelays) {
        realTimeDelay = baseRealTimeDelay = realTime;
    } else if (realTime > realTimeDelay) {
        realTimeDelay = baseRealTimeDelay = realTimeDelay + realTime;
    }
    if (!delayInProgress) instance->StartRoutine(TimeScaleDelayOverRealTime(timeScale));
}

Routine TimeScaleController::TimeScaleDelayOverRealTime(float targetTimeScale) {
    delayInProgress = true;
    // The real time that passed, from the frame in which it began, not the frame as the game counts it: a long frame
    // is cut short there, and a slow-down would outlast its span on a slow machine.
    float lastReal = previousFrameReal;
    while (realTimeDelay > 0 && Time::Scale() < originalTimeScale) {
        const float now = Time::Real();
        if (!paused) {
            const float depth = std::sqrt(realTimeDelay / baseRealTimeDelay);
            if (easeOut) SetCurrentTimeScale(Math::Lerp(originalTimeScale, targetTimeScale, depth));
            realTimeDelay -= now - lastReal;
        }
        lastReal = now;
        co_await NextFrame();
    }
    delayInProgress = false;
    // A pause may have begun in the very frame in which the span ran out.
    if (!paused) SetCurrentTimeScale(originalTimeScale);
}

void TimeScaleController::StopTimeScaleDelay() {
    realTimeDelay = 0;
    delayInProgress = false;
    SetCurrentTimeScale(originalTimeScale);
}

void TimeScaleController::StandardFreezeIntoEaseOutTimeScale() {
    StopTimeScaleDelay();
    if (instance) instance->StartRoutine(FreezeEaseOut());
}

Routine TimeScaleController::FreezeEaseOut() {
    constexpr float frozenScale = 0.01f, holdTime = 0.35f, easeTime = 0.5f;
    ShakeCamera();
    SetTimeScaleDelayOverRealTime(holdTime, frozenScale, false, true);
    co_await Until([] { return !delayInProgress && !paused; });
    SetTimeScaleDelayOverRealTime(easeTime, frozenScale, true, true);
}

void TimeScaleController::FreezeForFrames(int frames, bool ignoreAllPrevious) {
    constexpr float frameTime = 0.01666f;
    StopTimeScaleDelay();
    SetTimeScaleDelayOverRealTime(static_cast<float>(frames) * frameTime, 0, false, ignoreAllPrevious);
}
