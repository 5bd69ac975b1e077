#pragma once

#include "engine/scene/component.h"

class Routine;

// The base of screens that animate while the game is paused. A subclass that overrides Awake or Update calls the
// base's.
class TimeScaleIndependentUpdate : public Component {
public:
    void Awake() override;
    void Update() override;

    // The real time that this frame covers.
    float DeltaTime() const { return deltaTime; }
    Routine TimeScaleIndependentWaitForSeconds(float seconds);
    // Measures the next step from that moment of real time.
    void ForcePreviousTimeSinceStartup(float previousTime) { previousTimeSinceStartup = previousTime; }

private:
    float previousTimeSinceStartup = 0;
    float deltaTime = 0;
};
