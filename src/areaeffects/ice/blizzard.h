#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class CastingCircle;
class CircleCollider;
class Fields;
class Movement;
class Template;

// A circle of falling icicles that strikes at a steady rate. Scale its object to change its size.
class Blizzard : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    float duration = 2.5f;
    int maxHitCount = 10;
    bool disableHitStun = true;
    bool useMovement = false;  // Drifts along its movement's vector.
    bool playSound = true;
    float icicleSpawnInterval = 0.0825f;

    bool showCastCircle = true;
    Ref<CastingCircle> castingCircle;  // Its creator may hand one over.
    std::optional<Color> castingCircleColor;

    Ref<Attack> attackBox;
    Ref<CircleCollider> attackCollider;
    Ref<Movement> movement;
    bool queuedForDestroy = false;

private:
    float Radius() const;
    void TakeCircle();
    void End();

    Stopwatch icicleStopwatch;
    bool initialSpawnInterval = true;
    int hitCDStopwatchID = noTimer;
};
