#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CastingCircle;
class CircleCollider;
class Fields;
class Template;

// A rain of ice arrows on a marked circle: the circle shows where they will come down, and its clip strikes with
// their fall.
class ArrowShower : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // The arrows land: called by the clip.
    void Impact();

    Ref<Animator> anim;
    float fallTime = 0.85f;
    bool fallAnimPlayed = false;
    Ref<Attack> attackBox;
    Ref<CircleCollider> attackCollider;
    bool useCastCircle = true;
    Ref<CastingCircle> castingCircle;

private:
    int fallStopwatchID = -1;
};
