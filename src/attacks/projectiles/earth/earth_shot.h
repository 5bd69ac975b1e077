#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/vector.h"

class Fields;
class Template;

// A rock that rises out of the ground, hangs a moment and then shoots along `targetVector`. Its hit box and wall
// collider stay off until it shoots, and its fly time counts from when it began to rise.
class EarthShot : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    void ReleaseProjectile();

    Vec2 spawnOffset{0, 1};  // From where it rises to where it hangs.
    Vec2 targetVector;
    Vec2 spawnPosition;
    float riseTime = 0.2f;
    float delayTime = 0.3f;
    bool delayCompleted = false;

private:
    int riseStopwatchID = noTimer, delayStopwatchID = noTimer;
};
