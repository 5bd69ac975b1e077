#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CircleCollider;
class Collider;
class Entity;
class ParticleSystem;
class Template;

// A ball of water that its holder grows charge by charge. Once loosed it flies until it strikes something, and there it
// stays, striking again once for each charge left; loosed at full charge it ends in a wide splash. The ultimate's is
// larger, splashes at every pulse, and is slowed hard by what it cannot push. At a wall it stops and draws foes in.
class WaterBallProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    void EnableColliders(bool status) const;
    void InitParticleSystem();
    // A splash of that radius, at a little from the point.
    void CreateWaterBurst(Vec2 point, float radius);
    float LerpValue() const { return static_cast<float>(currentCharge) / static_cast<float>(std::max(maxCharge, 1)); }

    int maxCharge = 10, currentCharge = 0;
    float chargeProgress = 0;
    int baseDamage = 0;  // Of one charge, in a clash.
    bool released = false, releaseVarsSet = false;
    bool isUltimate = false;
    bool chargeCompleted = false;
    bool targetHit = false;  // It has begun to pulse.
    int hitStopwatchID = noTimer;
    float hitDelay = 0.0625f;
    bool hitWall = false;
    bool disableBlast = false;
    float slowDownMultiplier = 0.5f;  // On what it cannot push.
    Ref<ParticleSystem> partSys;

private:
    MadeDraws draws;  // Where its bursts break.
    void OnTargetHit(Entity* entity);
    void ApplyCharge();
    void SetReleaseVars();
    void Pulse();
    void Blast();

    std::vector<Ref<CircleCollider>> circCols;
    Ref<CircleCollider> attackCollider;
    Vec3 spriteMin{0.125f, 0.125f, 1}, spriteMax{1, 1, 1};
    Vec2 releaseVector;
    Quat blastRotation;
};
