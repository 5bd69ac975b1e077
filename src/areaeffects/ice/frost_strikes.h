#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class BoxCollider;
class Fields;
class ParticleSystem;
class Template;

// A spike of ice that waits under the floor for its delay, then stabs out along its up axis once and crumbles. Its
// maker removes it.
class FrostStab : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // The stab's end, which its clip calls: it crumbles from there. A second call does nothing.
    void Reset();

    Ref<Animator> anim;
    Ref<Attack> attack;
    float attackDelay = 1;
    bool attackCompleted = false;
    bool resetQueued = false;

private:
    int attackStopwatchID = noTimer;
};

// A cone of frost that gathers in front of its caster and bursts outward when told. Its clip closes the hit box.
class FrostBlast : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    void Blast();
    void ToggleAttack();
    // Puts out its hit box and its particles, and goes some time later.
    void EndAllAttacks();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<BoxCollider> attackBox;
    std::vector<Ref<ParticleSystem>> partSys;
    float destroyDelay = 1.5f;
};
