#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class CircleCollider;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// The whirl of fire that spreads from where a flame lancer lands, and ends in a burst.
class FireZone : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    // Ends it at the next step, without the burst.
    void Reset();

    Ref<Attack> attack;
    float minRadius = 1.5f;
    float maxRadius = 3;
    int attackCount = 8;
    float attackInterval = 0.125f;
    bool createBurst = true;
    bool durationCompleted = false;

private:
    void Expand();
    void End();
    void Burst() const;

    Ref<CircleCollider> attackCol;
    Ref<ParticleSystem> firePartSys;
    Ref<SceneObject> whirl;  // Drawn for a radius of 3.
    int attackStopwatchID = noTimer;
    Stopwatch expandStopwatch{0.75f};
    bool expandCompleted = false;
};
