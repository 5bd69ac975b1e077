#pragma once

#include <array>

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class CircleCollider;
class Collider;
class Fields;
class ParticleEffect;
class ParticleSystem;
class Template;

// A ball of wind that its holder fills charge by charge. Loosed, it flies the faster the fuller it is, and where it
// strikes, or where its flight ends, it stops and becomes a small tornado whose wide hit box pulses once for each
// charge; full, it grows its vortex pulse by pulse and ends in a burst of wind.
class WindBall : public Projectile {
public:
    static const ::Template* Template();
    static constexpr ParticleSystemOverride AirVortexOverride0{.startColor = Color::FromBytes(255, 255, 255, 128),
                                                               .startLifetime = 0.5f};
    static constexpr int windEffectCount = 7;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;
    void ResetProjectile() override;
    void OnDestroy() override;

    void EnableColliders(bool status) const;
    // The colliders on, and its clash strength that of all its charges.
    void SetReleaseVars();
    float LerpValue() const { return static_cast<float>(currentCharge) / static_cast<float>(std::max(maxCharge, 1)); }

    int maxCharge = 10, currentCharge = 5;
    float chargeProgress = 0;
    int baseDamage = 0;  // Of one charge, in a clash.
    bool released = false, releaseVarsSet = false;
    bool fullyCharged = false;
    bool targetHit = false;  // The tornado has formed.
    float hitDelay = 0.125f;

    Ref<ParticleSystem> windPartSys0, windPartSys1;

private:
    void OnTargetHit(Collider& other);
    void HandleChargeProgress(float givenValue) const;
    void SetAttackAndEmitVars(float givenValue) const;
    void Pulse();
    void StopEffects();

    std::vector<Ref<CircleCollider>> circCols;
    Ref<CircleCollider> attackCollider;
    int hitStopwatchID = noTimer;
    bool destroyQueued = false;
    Ref<ParticleEffect> windTwirlEffect;
    std::array<Ref<ParticleEffect>, windEffectCount> windBallEffects;
    SoundLoop loopAudio{"TornadoLoop"};
};
