#pragma once

#include "allies/minions/basic_minion.h"

class Fields;
class Template;
struct Vec2;

// A sprite of living water that spits a fan of bolts and springs back from its own shot. Ice does not hold it, and
// it bursts with a gurgle that is heard once.
class WaterMinion : public BasicMinion {
public:
    class WaterMinionAttackState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    // As its body bursts: its clip calls this.
    void PlayDeadEffects();
    void PlaySpawnEffect(Vec2 position) override;
    void ShootProjectiles(Vec2 position, Vec2 direction);

    int atkCount = 5;
    float atkSpread = 25;  // Places on the full circle, of which the fan takes its neighbouring ones.
    float atkWindTime = 0.25f, atkExitTime = 1;

protected:
    void InitFSM() override;
};
