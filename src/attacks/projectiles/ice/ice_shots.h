#pragma once

#include "attacks/projectiles/projectile.h"

class ParticleEffect;

// A shard of ice with a trail of snow.
class FrostFanProjectile : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/FrostFanProjectile"); }

    void Start() override;
    void ResetProjectile() override;

private:
    Ref<ParticleEffect> snowEffect;
};
