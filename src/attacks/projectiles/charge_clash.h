#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"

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

// How a charged ball that meets a wall comes to rest against it: it stops dead, and what it strikes there from then on
// is drawn in, not pushed away.
inline void HaltAtWall(Projectile& self) {
    self.updateVelocity = false;
    self.moveVector = Vec2::Zero;
    self.rigidbody2D->SetVelocity(Vec2::Zero);
    Attack& attackBox = *self.attackBox;
    attackBox.knockbackMultiplierOverride = -1;
    if (attackBox.atkInfo) {
        attackBox.atkInfo->knockbackMultiplier = -5;
        attackBox.atkInfo->knockbackOverwrite = false;
    }
}
