#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/scene/template.h"

// The water minion's bolt: a plain shot that bursts in a splash where it ends.
class WaterMinionProjectile : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/WaterMinionProjectile"); }

    void ResetProjectile() override;
};
