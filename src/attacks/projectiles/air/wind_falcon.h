#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Entity;
class SceneObject;
class Template;

// A falcon of wind that flies straight until it strikes a foe, then marks it and dives through it again and again,
// swinging round to a new side after each pass. The ultimate's splits at its first strike into five that all dive on
// the one it struck.
class WindFalcon : public Projectile {
public:
    static const ::Template* Template();
    static const ::Template* LockOnTemplate();

    void Start() override;
    void Update() override;
    void UpdateCalculatedDamage(bool initDamageOverride) override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;
    void OnDestroy() override;

    // Locks on to the foe, unless it is locked on already; a delayed one takes its dive speed at its first dive.
    void SetLockOnParams(Entity* givenEntity, bool delaySpeed);

    int maxHits = 7;  // Passes before it ends.
    int hitCount = 0;
    bool isUltimate = false;
    float diveSpeed = 36, diveRadius = 6;
    float diveMaxDistSq = 150, diveMinDistSq = 0.5f, diveReposDistSq = 5;

private:
    MadeDraws draws;  // Which way it swings round after a dive.
    void OnTargetHit(Entity* entity);
    void Split(Entity* entity);
    void Reposition();
    void Dive();
    void UpdatePositionVars();
    void Head(Vec2 direction);

    Ref<Entity> targetEntity;
    Vec2 diveTargetPos, diveInitPos;
    float distToTarget = 0, distToInit = 0;
    int distIndex = 0;
    bool repositioning = false, targetHit = false, useDelayedSpeedUp = false;
    Vec2 currentPosition, targetPosition;
    Ref<SceneObject> lockOnMarker;
};
