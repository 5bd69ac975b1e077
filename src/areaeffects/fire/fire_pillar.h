#pragma once

#include "attacks/attack_tools.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CastingCircle;
class Fields;
class ParticleSystem;
class Template;

// A column of fire that smoulders as a warning, erupts, strikes again and again while it burns, and dies down.
class FirePillar : public Component {
public:
    static const ::Template* Template();

    FirePillar();
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    // Puts it out.
    void Reset();

    Ref<Attack> attack;
    float attackRadius = 1.5f;
    float delay = 1;
    float duration = 1;
    float atkInterval = 0.25f;
    bool useCastingCircle = true;
    Color castingCircleColor;  // The enemies', unless set.

    bool delayComplete = false;
    bool durationComplete = false;
    bool destroyQueued = false;

private:
    void SizeFlames();
    void Erupt();
    void Burn();

    Ref<ParticleSystem> warningEmitter, fireEmitter, fireBaseEmitter;
    Ref<Animator> column;  // Drawn for a radius of 1.5.
    Ref<CastingCircle> castingCircle;
    SoundLoop audioSource{"FireWallLoop"};
    int delayStopwatchID = noTimer;
    int durationStopwatchID = noTimer;
    Stopwatch atkStopwatch;
};
