#pragma once

#include "attacks/projectiles/projectile.h"

class Template;

// The water minion's bolt: a plain shot that bursts in a splash where it ends.
class WaterMinionProjectile : public Projectile {
public:
    static const ::Template* Template();

    void ResetProjectile() override;
};
