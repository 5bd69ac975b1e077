#pragma once

#include "enemies/enemy.h"
#include "engine/base/ref.h"

struct AttackInfo;
class Entity;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A floating orb that drifts from point to point and now and then charges and fires four beams at once, in a cross
// that is straight or turned by an eighth at random. It hovers over pits; hits push it back but never stagger it.
// Bosses and room events spawn it: they may hold it still (`allowRoam`), lengthen its charge (`attackTime`) and send
// it to its end after its next leg or attack (`queueDead`).
class LaserOrb : public Enemy {
public:
    class LaserOrbRoamState;
    class LaserOrbAttackState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void InitComponents() override;
    void ApplyGlobalStats() override {}
    // Hits push it back, although it has no state to stagger in.
    void IndependentApplyKnockback(AttackInfo& info, Entity*) { ApplyKnockback(info); }

    Ref<SceneObject> attackOriginTrans;
    bool queueDead = false;
    Ref<ParticleSystem> auraEmitter;
    float attackTime = 0.75f;
    float attackCD = 5;
    bool allowRoam = true;

protected:
    void InitFSM() override;
    void InitAudio() override {}
};
