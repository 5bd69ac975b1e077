#pragma once

#include "attacks/projectiles/projectile.h"

class Template;

// A pebble flung from where a stone hand has clapped shut: a short, fast flight, and grit where it ends.
class EarthPellet : public Projectile {
public:
    static const ::Template* Template();

    void ResetProjectile() override;

private:
    bool crumbled = false;
};
