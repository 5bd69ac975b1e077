#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class SortSpriteLayer;
class Template;

// The water arc basic's splash: it sweeps through an arc across the aim, from one side of it to the other, dripping,
// and bursts where it ends; empowered, in a burst of ice.
class WaterArcProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    Vec2 spawnPos, targetVector;
    float arcRange = 5;
    bool positiveApproach = true;  // From the right of the aim to its left; otherwise mirrored.
    bool isEmpowered = false;
    float accuracyOffset = 0.707f;  // How far to the side the sweep swings, for each unit forward.
    float waterDropInterval = 0.1f;
    Ref<SortSpriteLayer> sortSpriteLayer;

private:
    // True while it waits to be removed.
    bool CheckRemoval();
    void End();

    bool markForDestroy = false, hitWall = false;
    int targetStopwatchID = noTimer, waterDropEffectTimer = noTimer;
    float timePercentage = 0;
    Vec2 initMoveVector, rightBound, leftBound;
};
