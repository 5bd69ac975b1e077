#pragma once

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"

class Collider;
class Template;

// A slow orb (the primary) or a fast bolt. A bolt that catches an orb bursts it into a fan of further bolts.
class FlameBuster : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void ResetProjectile() override;
    void DoubleBuster();

    bool isPrimary = true;
    bool isEmpowered = false;
    bool isDoubleBuster = false;  // It has burst, or came of a burst.
    int busterCount = 5;

protected:
    void HandleProjectileCollision(Collider& other) override;
    bool MeetsItsOwnSide() const override { return true; }

private:
    static constexpr int busterSpreadValue = 30;  // Steps to the full turn.

    void ShootFan();

    bool spawnExplosion = true;
    SoundLoop roar{"IgnitionOrbLoop"};
};
