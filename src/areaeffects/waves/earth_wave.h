#pragma once

#include "areaeffects/waves/wave.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"

class CastingCircle;
class Collider;
class EarthFloorSpike;
class Fields;
class Template;

// A line of spikes that burst out of the floor one after another, after `waveStartDelay` behind a warning circle.
// Walls stop it; pits do not.
class EarthWave : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void StopWave(bool stop = true) override;

    float waveStartDelay = 0.5f;
    bool disableCastingCircle = false;
    bool singleHitOnly = false;  // After its first hit, no column strikes again.

protected:
    void ActivateWave() override;
    void HandleCollision(Collider& other) override;

private:
    std::vector<Ref<EarthFloorSpike>> earthFloorSpikes;
    Ref<CastingCircle> castCircle;
    int startStopwatchID = noTimer;
    bool started = false, stopped = false;
};
