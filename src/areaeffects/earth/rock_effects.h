#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class BoxCollider;
class Collider;
class EarthBossCube;
class Fields;
class Template;

// A field of rock cubes that burst out of the floor, hang and drop one after another, while its hit box pulses at a
// steady beat beneath them. The creator arms its attack.
class RockBarrage : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Removes it with its cubes.
    void Disable();

    Ref<Attack> attack;
    float atkRadius = 2;
    Ref<EarthBossCube> currentCube;
    int maxCubeCount = 8;
    float lifeTime = 4;
    int maxHitCount = 8;
    float hitInterval = 0.15f;

private:
    Ref<Collider> attackCollider;
    Stopwatch lifeStopwatch;
    int hitStopwatchID = noTimer;
    bool disabled = false;
};

// A gout of sand whose hit box shoots up out of the floor for a quarter of a second.
class SandBlast : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    Ref<Attack> attack;
    Ref<BoxCollider> attackBox;

private:
    float sizeLerpValue = 0;
    Vec2 attackBoxSize, attackBoxOffset;
    bool attackEnded = false;
    Stopwatch attackStopwatch{0.25f};
};
