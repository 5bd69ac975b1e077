#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"

class Fields;
class Template;

// A blade of wind that cuts through all in its way, and then breaks up.
class WindSlashProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    bool multiHitAttack = false;
    float multiHitInterval = 0.125f;
    bool fasterOvertime = false;
    float speedUpThreshold = 0.05f;  // The share of its flight from which it speeds up,
    float speedUpPerTick = 300;      // by this much a second.
    bool playBlastAudio = true;

private:
    Stopwatch multiHitStopwatch;
    bool movementStopped = false;
};

// The first external air signature's blade: the same, with its own look.
class WindSlashProjectile_Test : public WindSlashProjectile {
public:
    static const ::Template* Template();
};
