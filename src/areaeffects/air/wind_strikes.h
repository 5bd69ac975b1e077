#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class NegateProjectiles;
class Template;

// A gust that races along its object's up axis, pushing hardest at the start.
class AirChannel : public Component {
public:
    static constexpr float range = 5.5f;

    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    Ref<Attack> attack;
    Vec2 targetVector;
    float atkDuration = 0.2f;
    bool useShockwaveEffect = false;

private:
    static constexpr float firstPush = 45, lastPush = 15, shockwaveInterval = 0.05f;

    int atkStopwatchID = noTimer, shockwaveTimer = noTimer;
    float rangePercentage = 1;  // The share of its range that is free of walls.
    bool atkComplete = false;
};

// One heavy blow of wind.
class WindSlam : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    Ref<Attack> attack;

private:
    Stopwatch atkStopwatch{0.125f};
    bool destroyQueued = false;
};

// A shove of wind at its maker's feet that strikes for a quarter of a second; what the blow does to a foe, a stun
// most often, comes from its skill's row.
class StunBurst : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    Ref<Attack> attack;

private:
    Stopwatch atkStopwatch{0.25f};
    bool destroyQueued = false;
};

// A standing screen of wind that swallows the shots that fly into it and buffets whoever walks through, for a few
// seconds. Its template's hit box and shield do the work; it only keeps the time.
class WindWall : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    Ref<NegateProjectiles> negateProjectiles;
    Ref<Attack> attack;
    float lifeTime = 3;

private:
    Stopwatch lifeTimeStopwatch;
};
