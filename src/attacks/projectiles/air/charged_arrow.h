#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Entity;
class Fields;
class Light;
class SceneObject;
class Template;

// A great arrow of wind. It may hang where it was made for `spawnDelay` before it flies; on its first foe it slows and
// grinds, its hit box opening `hitCount` times in a spinning gust, the last a level harder, and then it bursts.
class WindArcherChargedArrow : public Projectile {
public:
    static const ::Template* Template();
    static Ref<WindArcherChargedArrow> Create(Entity* givenEntity, Vec2 spawnPos, std::string_view givenCat,
                                              std::string_view givenID, int givenLv, Vec2 moveVector, float moveSpeed,
                                              float flyTime, int hitCount, float spawnDelay);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    // Back to its first state, for a holder's pool: flying again from its next placing.
    void RecycleProjectile() override;

    void Release();

    float spawnDelay = 0;
    int hitCount = 5;
    float hitDelay = 0.125f;
    bool isLarge = false, useLight = true;
    bool targetHit = false, spawnDelayDone = false;

private:
    void HandleLight();
    void SetAttackCol(bool status) const;
    void CreateSpinEffect() const;
    void OnTargetHit(Entity* entity);

    Stopwatch spawnDelayTimer{0};
    Vec2 spawnMoveVector;
    int hitCDStopwatchID = noTimer;
    Ref<SceneObject> atkObj;
    Ref<Light> light;
};

// A wind arrow that its holder fills charge by charge; the fuller, the faster it leaves, and in a clash it is worth all
// of its charges. Against a wall or a foe that stops it, it bursts in sparks of wind; else it slows and fades away.
class ChargedArrow : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;
    void HandleWallCollision(Collider& other) override;
    void HandleCollision(Collider& other) override;
    void ResetProjectile() override;

    void EnableColliders(bool status) const;
    float LerpValue() const { return static_cast<float>(currentCharge) / static_cast<float>(std::max(maxCharge, 1)); }

    int maxCharge = 1, currentCharge = 0;
    float chargeProgress = 0;
    int baseDamage = 0;  // Of one charge, in a clash.
    bool released = false, releaseVarsSet = false;

private:
    bool hitWall = false, collided = false, waitingForReset = false;
    std::vector<Ref<Collider>> colliders;
};
