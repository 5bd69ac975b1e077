#pragma once

#include "areaeffects/waves/wave.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CastingCircle;
class Fields;
class SpriteRenderer;
class Template;

// A line of lances that rain down one after another. While it winds up it marks each landing spot with a circle, in
// order, and each lance that lands takes its circle away.
class LanceWave : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void DestroyWave() override;

    int paletteIndex = 0;  // The thrower's; 0 keeps the lances' own colours.
    int castStopwatchID = noTimer;
    float castInterval = 0;
    Vec2 castVector;
    bool castCompleted = false;
    int castCounter = 0;
    std::vector<Ref<CastingCircle>> ccList;  // One for each column, in order.

protected:
    void ActivateWave() override;
};

// One lance that bursts out of the ground after a delay.
class LanceStab : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    int paletteIndex = 0;
    Ref<SpriteRenderer> lanceSprite, attackSprite;
    Ref<Animator> anim;
    Ref<Attack> attack;
    float attackDelay = 1;
    int attackStopwatchID = noTimer;
    bool attackCompleted = false;
};
