#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class BoxCollider;
class Fields;
class ParticleSystem;
class Template;

// A breath of fire along its object's up axis. Its clips shape the hit box, re-arm it, and end it.
class FireBlast : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Blast();
    // All round first, pushing outward, and then the breath.
    void CircleBlast();
    void EndAllAttacks();

    bool skipParticleEmission = false;
    bool attackInProgress = true;
    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<BoxCollider> attackTrigger;

private:
    void PushOutward(bool outward);
    // Called by the clips.
    void Breath() { PushOutward(false); }
    void ToggleAttack();

    std::vector<Ref<ParticleSystem>> pEmitters;
};
