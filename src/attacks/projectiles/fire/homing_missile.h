#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class Entity;
class Movement;
class Template;
struct Vec2;

// Circles its thrower until it finds an enemy that the thrower can see, and dives at it.
class HomingMissile : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    // Where on the circle it starts, how long it circles at most, and how far it looks.
    void InitOrbitVars(Vec2 givenVector, float givenDuration, float givenRadius);

    bool orbitMode = false;
    bool isHoming = false;
    float homingRadius = 5;
    TargetInfo closestTargetInfo;

private:
    void Orbit();
    void LookForTarget();
    void StartHoming();
    void Steer();
    void OnTargetHit(Entity*);

    Ref<Movement> movement;
    Stopwatch homingStopwatch{0.25f};
};
