#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class ChaosSwordSummon;
class Collider;
class Entity;
class Fields;
class SceneObject;
class Template;

// A sword of chaos, flung. It sticks into the first thing it strikes, or stops at a wall, primes, and after
// `detonateDelay` bursts into a chaos sword that strikes from the floor at the ring beneath it. A sword that flies out
// without a hit only fades.
class ChaosSwordProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    void OnTargetHit(Entity* entity);
    void Detonate();

    Ref<SceneObject> ringTrans, bladeObj;
    bool isUltimate = false;
    bool targetHit = false, followTarget = false;
    Ref<Entity> hitEntity;
    Ref<SceneObject> hitTrans;
    Vec2 detonateLocation;
    float detonateDelay = 2;
    bool detonateCompleted = false, resetQueued = false;
    Ref<ChaosSwordSummon> currentChaosSwordSummon;

private:
    MadeDraws draws;  // When it bursts, and where by the foe that it struck.
};
