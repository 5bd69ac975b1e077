#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class Template;

// An orb of water that waits where its caster set it, striking what touches it, until the caster bursts it, a level
// harder and wider, or lets it drain away. One left alone drains away by itself.
class WaterBlast : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Blast();
    void Dissipate();

    Ref<Animator> anim;
    Ref<Attack> attack;
    bool destroyQueued = false;
    int blastSkillLevel = 2;

private:
    Stopwatch lifeStopwatch{3};
};
