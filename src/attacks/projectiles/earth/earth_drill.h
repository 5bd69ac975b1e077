#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"

class Collider;
class Fields;
class ParticleSystem;
class Template;
struct Vec2;

// A drill of rock that spins up from standstill. What it hits, or a wall, slows it again and it grinds there, striking
// `atkCount` times, before it crumbles; empowered, it ends in a burst of earth.
class EarthDrillProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void HandleWallCollision(Collider& other) override;
    bool OnReflect(Vec2 reflectedMoveVector, float damageModifier) override;
    void ResetProjectile() override;

    bool isEmpowered = false;
    float speedTime = 0.25f;  // Seconds from standstill to full speed.
    int atkCount = 5;
    float atkInterval = 0.125f;
    bool targetHit = false, atkStarted = false, atkCompleted = false;

private:
    void OnTargetHit(Collider&) { Respin(); }
    void Respin();

    float originalSpeed = 0;
    Stopwatch speedStopwatch{1};
    bool speedCompleted = false;
    int atkStopwatchID = noTimer;
    Ref<ParticleSystem> partSys;
};
