#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CircleCollider;
class Collider;
class Entity;
class Light;
class ParticleEffect;
class SceneObject;
class Template;

// A ball of lightning that its holder charges in the hand, fading in as it grows. Loosed, it flies until it strikes a
// foe, clings to it and shocks it once for each charge; a full ball strikes at its second level. The ultimate's ball
// throws out a ring of smaller balls from its victim that turn and meet there again.
class BallLightning : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;
    void ResetProjectile() override;

    void EnableColliders(bool status) const;
    // The share of a full charge, in its looks and its push.
    void HandleChargeProgress(float givenValue);
    void SetReleaseVars();
    // A ring ball's turn towards the meeting point, once the shared timer is over.
    void HandleConverge();
    void CreateSecondaryBallLightnings(SceneObject* givenTrans = nullptr);
    float LerpValue() const { return static_cast<float>(currentCharge) / static_cast<float>(std::max(maxCharge, 1)); }

    // Written by the creator: before the first frame, and `currentCharge` and `released` while it is held.
    int maxCharge = 1, currentCharge = 0;
    bool released = false, isUltimate = false;

    float chargeProgress = 0;
    bool releaseVarsSet = false;
    int baseDamage = 0;  // Of one charge.
    float calcKBMultiplier = 0;
    Ref<Entity> targetEntity;
    bool targetHit = false;
    int hitStopwatchID = noTimer;
    float hitDelay = 0.1f;
    int secondaryCount = 8;
    bool isSecondary = false, secondaryPrimed = false;
    int convergeStopwatchID = noTimer;
    float convergeDelay = 0.25f;
    Vec2 convergePosition;
    Ref<ParticleEffect> lightningEmitter, lstEmitter;

private:
    void OnTargetHit(Entity* hitEntity);
    void PlayTrail(Ref<ParticleEffect>& trail, SceneObject& follow, Vec2 direction, float rate);

    std::vector<Ref<CircleCollider>> circColliders;
    Color spriteColor;
    Ref<Light> spriteLight;
};
