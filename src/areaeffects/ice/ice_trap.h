#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Collider;
class Fields;
class ParticleSystem;
class Template;
class ThrownItem;

// A trap of ice, thrown to its spot: it arms as its clip plays, and bursts when a foot of the side that it is set
// against touches it, or when its time is up. Its clip calls ArmTrap, and strikes with the burst.
class IceTrap : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void ArmTrap();
    void Explode();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<ThrownItem> throwScript;
    Ref<ParticleSystem> blastEmitter;
    float armTime = 2;
    float duration = 10;
    bool attackEnemies = false, attackAllies = false;
    bool armCompleted = false, explodeCompleted = false;

private:
    int durationStopwatchID = -1;
};
