#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class CircleCollider;
class Fields;
class SpriteRenderer;
class Template;

// A circle of swirling water that strikes whatever stands in it `hitCount` times, `hitInterval` apart. Its clip removes
// it. An empowered one freezes into a frost nova as it ends.
class AquaVortex : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // For its clip: the circle under it shows on the floor, or, when empowered, not at all.
    void ChangeSortingLayer();

    Ref<Attack> attack;
    Ref<CircleCollider> attackCol;
    Ref<SpriteRenderer> spriteRenderer;
    int hitCount = 3;
    float hitInterval = 0.125f;
    bool hitComplete = false;
    bool isEmpowered = false;

private:
    void Freeze();

    int hitStopwatchID = -1;
};
