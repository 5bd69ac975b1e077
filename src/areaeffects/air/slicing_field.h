#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class ParticleSystem;
class Template;

// A knot of wind blades that a dash leaves ahead of itself: it strikes `attackCount` times, the first a moment after it
// appears, then goes.
class SlicingBarrageField : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    Ref<Attack> attack;
    int attackCount = 5;
    float attackDelay = 0.0625f;
    float attackInterval = 0.125f;
    bool atkStarted = false, atkCompleted = false;

protected:
    // The pooled twirl that opens and closes it.
    virtual std::string_view TwirlEffect() const { return "WindTwirlEffect"; }

private:
    void Strike() const;
    void End();

    Ref<ParticleSystem> frontPartSys, frontPartSys2, backPartSys;
    int atkStopwatchID = noTimer;
};

// The same field made of the external test variant's content.
class SlicingBarrageField_Test : public SlicingBarrageField {
public:
    static const ::Template* Template();

protected:
    std::string_view TwirlEffect() const override { return "WindTwirlEffect_Test"; }
};
