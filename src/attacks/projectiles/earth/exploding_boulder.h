#pragma once

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack_info.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CircleCollider;
class Collider;
class Entity;
class Fields;
class Template;
class ThrownCaltrop;

// A boulder that swells in the hand, a charge at a time from `currentCharge` up to `maxCharge`, harmless until it is
// `released`. Thrown, it grinds in place at the first foe that it meets, striking all about it once for each charge
// left, and then bursts in a blast of earth; at a wall it stops and grinds there, drawing foes in. Fully charged, its
// burst also scatters a ring of caltrops.
class ExplodingBoulder : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    void EnableColliders(bool status) const;
    float LerpValue() const { return static_cast<float>(currentCharge) / static_cast<float>(std::max(maxCharge, 1)); }

    int maxCharge = 20, currentCharge = 0;
    float chargeProgress = 0;
    int baseDamage = 0;  // Of one charge, in a clash.
    bool released = false, releaseVarsSet = false;
    bool chargeCompleted = false;
    bool targetHit = false;  // It has begun to grind.
    bool hitWall = false;
    int hitStopwatchID = noTimer;
    float hitDelay = 0.062f;
    float animSpeed = 1;
    float minScale = 0.6f, maxScale = 1.25f;  // Of the sprite, empty and full.
    Vec2 releaseVector;
    Vec2 currentPosition;
    AttackInfo caltropInfo;
    Ref<ThrownCaltrop> currentThrownCaltrop;

private:
    void OnTargetHit(Entity* entity);
    void Grind();
    void CreateCaltropRing();
    void CreateCaltrop(Vec2 centre, Vec2 point);
    static void PlayPop(Vec2 at);

    std::vector<Ref<CircleCollider>> circCols;
    SoundLoop rolling{"DrillLoop"};
    bool showSpark = false;
};
