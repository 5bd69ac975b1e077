#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class Collider;
class Fields;
class ParticleEffect;
class RockDebrisEmitter;
class SpriteRenderer;
class Template;

// A great hammer of stone. Its caster swings it round, turning it and opening its hit box each turn, then hurls it:
// in flight it strikes three times a beat apart, and where its flight ends it bursts in a blast of earth.
class EarthHammer : public Projectile {
public:
    static const ::Template* Template();
    static constexpr ParticleSystemOverride FormEffectSettings{.startSpeed = -15, .radius = 3, .startLifetime = 0.12f};
    static constexpr ParticleSystemOverride DebrisEffectSettings{
        .startSpeed = 14, .emissionRate = 10, .radius = 0.1f, .startLifetime = 0.25f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // Hurls it; its last blast strikes at that level.
    void InitThrow(int level);
    void ToggleAttack(bool on) const;
    void ToggleTrail(bool on);

    int atkCount = 3;
    float atkInterval = 0.125f;
    bool atkCompleted = false, atkStarted = false;
    Ref<Collider> attackCollider;
    Ref<SpriteRenderer> trailSprite;
    int burstAtkLevel = 4;
    bool trailEnabled = false;

private:
    Ref<ParticleEffect> rockFormEmitter;
    Ref<RockDebrisEmitter> rockDebrisEffect;
    int atkStopwatchID = noTimer;
    bool burst = false;
};
