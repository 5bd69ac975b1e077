#pragma once

#include "allies/minions/basic_minion.h"
#include "engine/base/ref.h"

class Fields;
class ParticleSystem;
class Template;
struct Vec2;

// A small whirlwind with a will: it creeps forward winding up, dashes through its target, and swings off in a curve.
class WindMinion : public BasicMinion {
public:
    class WindMinionAttackState;

    static const ::Template* Template();
    // A larger whirlwind of the same kind.
    static const ::Template* TemplateLarge();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void PlaySpawnEffect(Vec2 position) override;
    void DestroyMinion() override;

    float atkWindupTime = 0.125f;
    Ref<ParticleSystem> shadowTrailEmitter;

protected:
    void InitFSM() override;
};
