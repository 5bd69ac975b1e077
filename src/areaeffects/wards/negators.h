#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class BoxCollider;
class CircleCollider;
class Collider;
class Fields;
class NegateProjectiles;
class SceneObject;
class Template;
class Wave;
class WaveCollisionDetector;

// Stops the hostile waves that run into its trigger: the wave places no more columns, and one with a single column
// out goes at once. Waves of its own side, ultimates and waves of the same thrower pass; on a player's side it stops
// only waves aimed at players and their allies. Its side is that of the attack beside it unless set.
class NegateWaves : public Component {
public:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    std::string skillCategory;
    Ref<Attack> attack;
    Ref<SceneObject> parentObject;  // Waves that it threw pass.

    // Of the latest contact. A collider that is no wave's is tested against the wave met before.
    Ref<SceneObject> otherTrans;
    Ref<WaveCollisionDetector> otherWCD;
    Ref<Wave> otherScript;
    std::vector<std::string> incomingTargetList;

private:
    bool Stops(const Wave& wave);
};

// A shield that takes the shape of another attack's hit box: while it tracks one, it copies that circle's or box's
// size, place and state onto its own negating collider each frame, and ends the foreign projectiles that meet it.
// It switches itself off, and by default goes, when the attack is gone.
class ProjectileNegator : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    // Starts negating; given an attack, it follows that attack's collider from now on.
    void Enable(Attack* givenAttack = nullptr);
    void Disable();

    bool destroyOnDisable = true;
    Ref<CircleCollider> negateCircleCollider2D;
    Ref<BoxCollider> negateBoxCollider2D;
    Ref<NegateProjectiles> negateScript;

    bool trackingAttack = false;
    Ref<Attack> mimicAttack;
    Ref<CircleCollider> atkCircleCollider;
    Ref<BoxCollider> atkBoxCollider;

private:
    void Mimic();
};
