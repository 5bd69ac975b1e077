#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/scene/template.h"

// The air dart basic's dart. At its end it breaks apart, harmless, drifts a moment and is gone.
class AirDart : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/AirDart"); }

    void ResetProjectile() override;

    bool destroyQueued = false;
};
