#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Entity;
class Template;

// A lance of wind that rides before its wielder's dash. It takes hold of the first foe it strikes and carries it along
// `dragVector`; a second foe ends it, and so does anything that cannot be carried. It ends in a wind burst.
class WindLance : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void ResetProjectile() override;

    // Its hit box and wall collider come on: the lance is loosed.
    void Activate();
    // Takes it away without its burst, for a lance that was never loosed.
    void CancelLance();

    Vec2 dragVector;
    Ref<Entity> hitEntity;
    bool targetHit = false;

private:
    static constexpr float carryReach = 2.5f;  // A foe farther than this from the lance is let go.

    void Grab(Entity* entity);

    bool cancelled = false, burstDone = false;
};
