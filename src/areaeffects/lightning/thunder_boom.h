#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Collider;
class Fields;
class Template;

// A short clap of thunder thrown ahead of a blow: its hit box strikes for a quarter of a second, and it is gone.
// The spawner turns it to face `atkVector` and arms its attack.
class ThunderBoom : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    Ref<Attack> attack;
    Ref<Collider> atkCollider;
    Vec2 atkVector{0, 1};
    Vec2 currentPos;

private:
    int atkStopwatchID = -1;
    bool atkCompleted = false;
};
