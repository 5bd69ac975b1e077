#pragma once

#include "attacks/melee/melee_attack_object.h"
#include "engine/base/ref.h"

class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// The chaos scythe: the chaos scythe basic's swing, and the final boss's. Its blade and handle trail sparks while its
// clip says so, and its ring bursts on the last spin; all three outlive the scythe by a second.
class ChaosScytheObject : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void EndAttack() override;

    // From the clip: 1 starts the trails, anything else stops them.
    void SetEmitStatus(int status);
    void EmitRing();

    Ref<SceneObject> partSysTrans;
    Ref<ParticleSystem> bladeSys, handleSys, ringSys;
    bool destroyQueued = false;
};
