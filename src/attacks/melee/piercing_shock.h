#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class ParticleEffect;
class Template;

// A needle of lightning held at the point of a thrust. Its hit box strikes as its clip says; whoever holds it decides
// what a hit does, and breaks it with Reset.
class PiercingShock : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    // Breaks it, once.
    void Reset();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<ParticleEffect> auraEffect;
    bool destroyQueued = false;

private:
    Stopwatch lifeStopwatch{5};
};
