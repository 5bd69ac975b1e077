#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/vector.h"

class Entity;
class Template;

// A bolt of fire that weaves from side to side along `targetVector`.
class FireArc : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    bool OnReflect(Vec2 reflectedMoveVector, float damageModifier) override;
    // Starts one of a pool afresh where it is; it passes through walls for a moment.
    void RecycleProjectile() override;
    // Keeps its head the right way up when it flies left.
    void FlipSprite(Vec2 direction) const;

    Vec2 targetVector;   // Left zero, it is the move vector.
    float arcRange = 5;  // The length of one sweep.
    bool positiveApproach = true;
    float accuracyOffset = 0.707f;  // How far it veers.

private:
    void OnTargetHit(Entity*);

    Stopwatch arcStopwatch, wallStopwatch{0.25f};
    Vec2 initMoveVector, boundVector;
    Quat spriteRotation;
};
