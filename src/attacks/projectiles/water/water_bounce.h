#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/vector.h"

class Collider;
struct Collision;
class Template;

// A ball of water that physics bounces off walls, and that turns from each foe it strikes to the nearest one it has
// not struck, or rebounds off it, until its bounces are spent. Its template gives it a dynamic body with a bouncing
// collider and leaves `updateVelocity` off.
class WaterBounceProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void HandleWallCollision(Collider& other) override;
    void HandleCollision(Collider& other) override;
    bool OnReflect(Vec2 reflectedMoveVector, float damageModifier) override;
    void ResetProjectile() override;

    // Leaves it a harmless sight.
    void DisableAllColliders();

    Vec2 impactPoint;

private:
    void CountBounce();
};
