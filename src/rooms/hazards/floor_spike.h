#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/named_enum.h"
#include "engine/scene/component.h"

class Collider;
class Fields;

// Spikes in the floor, which rise when stepped on, by a timer, or stand for good. Its clips switch its hit box.
class FloorSpike : public Component {
public:
    NESTED_ENUM(FloorSpikeState, Disabled, Primed, Activated);
    NESTED_ENUM(FloorSpikeMode, Trigger, Static, Auto);

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void Disable(float additionalTime = 0);
    void Prime();
    void Activate();

    FloorSpikeState currentState = FloorSpikeState::Disabled;
    FloorSpikeMode mode = FloorSpikeMode::Trigger;
    float disabledDuration = 2, primeDuration = 0.5f, activeDuration = 1;
    float startTime = 0;  // Added to its first rest.

private:
    static constexpr float earshot = 9;

    void Enter(FloorSpikeState state, float duration, std::string_view clip);

    int stopwatchID = noTimer;
};
