#pragma once

#include "attacks/projectiles/projectile.h"

class Template;

// The air dart basic's dart. At its end it breaks apart, harmless, drifts a moment and is gone.
class AirDart : public Projectile {
public:
    static const ::Template* Template();

    void ResetProjectile() override;

    bool destroyQueued = false;
};
