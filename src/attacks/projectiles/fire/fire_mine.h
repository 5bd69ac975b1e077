#pragma once

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Fields;
class ParticleSystem;
class Template;

// An ember that a dash throws out behind. It swings round towards `targetVector`, gathering speed, and flies on.
class FireMine : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    Vec2 targetVector;

private:
    void Swing();

    Vec2 originalVector;
    Stopwatch changeStopwatch{0.75f};
    float changeLerpValue = 0;
    bool changeCompleted = false;
    Ref<ParticleSystem> firePartSys;
    SmokeTrail smokeEmitter;
};
