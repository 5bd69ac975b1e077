#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Attack;
class CastingCircle;
class Fields;
class ParticleSystem;
class Template;

// The Fire boss's delayed blast. It strikes twice: as it forms and draws its victim in, and when its fuse has burnt.
class VacuumExplosion : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override { StartRoutine(Run()); }
    void OnDestroy() override;

    Ref<Attack> attack;
    float delayDuration = 1, fuseDuration = 1, attackDuration = 0.125f;
    int explosionAttackLevel = 2;

private:
    Routine Run();
    void Explode();

    Ref<ParticleSystem> fireEmitter;
    Ref<CastingCircle> castingCircle;
};
