#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/vector.h"

class Fields;
class Template;

// A shard of rock that stands where it is made for its release delay, quivering, and then darts off along its
// release direction. It breaks on the first it strikes unless `disableOnHit` is off.
class EarthCascade : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // A delay of 0 keeps its own.
    void SetReleaseVars(Vec2 direction, float delay);

    float releaseDelay = 0;

private:
    void Release();

    Vec2 releaseVector;  // Zero keeps the way it was aimed.
    float releaseSpeed = 0;
    int waitStopwatchID = noTimer;
    bool released = false, broken = false;
};
