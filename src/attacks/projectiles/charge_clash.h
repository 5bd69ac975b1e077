#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"

class Collider;

// How a projectile that is charged charge by charge settles a clash: both lose what the other was worth, and a
// survivor keeps as many charges as its strength left is worth; one left with too little ends.
inline void SettleChargedClash(Projectile& self, Collider& ownCollider, Collider& other, Projectile& otherProjectile,
                               bool doCalculations, int& currentCharge, int baseDamage) {
    if (doCalculations) {
        const int own = self.calculatedDamage;
        self.calculatedDamage -= otherProjectile.calculatedDamage;
        otherProjectile.calculatedDamage -= own;
        otherProjectile.OnProjectileCollision(ownCollider, self, false);
    }
    if (self.calculatedDamage > Projectile::minCollisionDiff) {
        currentCharge = baseDamage > 0 ? self.calculatedDamage / baseDamage : 0;
        otherProjectile.calculatedDamage = 0;
    } else {
        currentCharge = self.calculatedDamage = 0;
        self.HandleCollision(other);
    }
    self.collidedProjectiles.push_back(&otherProjectile);
}
