#pragma once

#include "core/timers/timer_id.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

// Removes its object a fixed span of game time after its creation.
class TimedSelfDestruction : public Component {
public:
    void Bind(Fields& f) override { f("lifeTime", lifeTime); }
    void Awake() override;
    void Update() override;

    float lifeTime = 1;
    int lifeTimeStopwatchID = noTimer;
};
