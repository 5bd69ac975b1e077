#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class Fields;
class ParticleSystem;
class Template;

// A blade of wind that slows to a drift in its first half second.
class SonicBoom : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void ResetProjectile() override;

private:
    MadeDraws draws;  // How far it slows.
    Stopwatch slowStopwatch{0.5f};
    bool slowCompleted = false;
    float oriSpeed = 0;
    float slowSpeed = 5;
};

// The heart-tipped arrow that charms whom it strikes; the charm is its arcana's doing.
class CupidArrow : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void ResetProjectile() override;

private:
    Ref<ParticleSystem> heartEmitter;
};
