#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Movement;
class SceneObject;
class Template;

// A mote that circles an orb familiar and strikes what it touches.
class AttackOrb : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void DestroyAttackOrb();

    Ref<Attack> attack;
    Ref<Movement> movement;
    Ref<SceneObject> orbitTrans;  // What it circles, and goes with.
    bool allowOrbit = true;
    bool isDead = false;
};
