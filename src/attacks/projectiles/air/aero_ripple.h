#pragma once

#include "attacks/projectiles/projectile.h"

class Template;

// A ripple of wind whose push fades over the first half of its flight; at its end it slows and fades out where a shot
// would vanish.
class AeroRipple : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void LateUpdate() override;
    void ResetProjectile() override;

private:
    float initKBMulti = 0;
    float lerpValue = 0;
    bool lerpCompleted = false;
    bool fadeCalled = false;
};
