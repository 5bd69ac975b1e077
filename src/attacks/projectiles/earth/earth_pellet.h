#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/scene/template.h"

// A pebble flung from where a stone hand has clapped shut: a short, fast flight, and grit where it ends.
class EarthPellet : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/EarthPellet"); }

    void ResetProjectile() override;

private:
    bool crumbled = false;
};
