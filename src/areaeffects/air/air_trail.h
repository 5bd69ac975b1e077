#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Collider;
class Template;

// A lane of wind laid along a dash, one unit long on its up axis and stretched by its maker. For `duration` seconds it
// strikes whoever is in it, `maxHitCount` times in all at even spacing, pushing along the lane; then it blows away.
class AirTrail : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    Ref<Attack> attack;
    int maxHitCount = 8;
    float duration = 1;

private:
    Ref<Collider> hitBox;
    int hitStopwatchID = noTimer;
    bool ended = false;
};
