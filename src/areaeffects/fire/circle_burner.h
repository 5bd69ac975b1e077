#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class ParticleSystem;
class Template;

// A ring of fire that swells with each of its hits, and ends in a wide blast.
class CircleBurner : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    Ref<Attack> attack;
    bool isEmpowered = false;  // Two more hits.
    int atkHitCount = 6;
    float atkInterval = 0.125f;
    int finalAttackLevel = 3;

private:
    void Swell();
    void End();

    Ref<ParticleSystem> flamePartSys, flameEndPartSys;
    int atkStopwatchID = noTimer, hitCounter = 0;
    bool atkCompleted = false;
};
