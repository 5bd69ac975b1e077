#pragma once

#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"

class Routine;

// Owns the time scale: the pause, and the short slow-downs that give hits their weight. It keeps the physics step in
// proportion, so that a hundred steps pass in each real second at any scale but 0.
class TimeScaleController : public Component {
public:
    static float CurrentTimeScale() { return Time::Scale(); }
    static void SetCurrentTimeScale(float value);
    // Also pauses the effect sounds. A slow-down stands still meanwhile, and goes on afterwards.
    static void Pause(bool status);

    // Slows the game for a span of real time. Unless it ignores them, a span longer than what is left of earlier ones
    // is added to that, and the game never gets faster by it.
    static void SetTimeScaleDelayOverRealTime(float realTime, float timeScale = 0.01f, bool useEaseOut = true,
                                              bool ignoreAllPrevDelays = false);
    static void StopTimeScaleDelay();
    // For deaths and finishers: a shake, a hold, and an ease back to normal.
    static void StandardFreezeIntoEaseOutTimeScale();
    static void FreezeForFrames(int frames = 1, bool ignoreAllPrevious = false);

    void Awake() override;

    static inline bool paused = false;
    static inline bool delayInProgress = false;
    static inline float originalTimeScale = 1;

private:
    static Routine TimeScaleDelayOverRealTime(float targetTimeScale);
    static Routine FreezeEaseOut();

    static inline Ref<TimeScaleController> instance;
    static inline float timeScaleAtPause = 1;
    // What is left of the slow-down, and its whole span.
    static inline float realTimeDelay = 0, baseRealTimeDelay = 0;
    static inline bool easeOut = false;
};
