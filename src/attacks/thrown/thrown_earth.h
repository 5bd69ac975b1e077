#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Attack;
class Fields;
class ParticleSystem;
class Template;

// A boulder torn out of the floor: it rises for `riseTime`, is hurled at `targetPosition` from that height, and crashes
// with a short blow.
class ThrownBoulder : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    float RisePercentage() const;
    void Break();

    float riseHeight = 1;
    float riseTime = 1;
    float attackActiveTime = 0.1f;
    bool riseComplete = false;
    Ref<Attack> attackBox;
    Vec2 landPosition;

protected:
    void OnLanding() override;

private:
    Ref<ParticleSystem> debrisEmitter;
    Stopwatch attackStopwatch{0.1f};
    int riseStopwatchID = noTimer;
    Vec2 riseStartPosition, riseEndPosition;
    bool landed = false;
};

// A spiked stone that spins through the air and lies where it lands as a hazard for `lifeTime`.
class ThrownCaltrop : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    float lifeTime = 1;
    Ref<Attack> attack;
    Ref<ParticleSystem> effectEmitter;

protected:
    void OnLanding() override;

private:
    Stopwatch lifeTimeStopwatch{1};
    bool lying = false;
};
