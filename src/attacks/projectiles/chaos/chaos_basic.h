#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class CircleCollider;
class Fields;
class Light;
class Template;

// The chaos shot basic's shot. It bursts out, brakes to a halt within a tenth of a second, draws itself in, and then,
// if there is room, shoots off fast as a small bolt that strikes a level higher; it ends in a puff of chaos.
class ChaosBasic : public Projectile {
public:
    static constexpr ParticleSystemOverride darkChaosOverride{
        .startColor = Color::FromBytes(85, 40, 180, 255), .startSpeed = 0.1f, .radius = 0.25f};

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    // Starts the drawing in.
    void Shrink();

    bool resetOnShrink = false;  // It ends after drawing in, its box live the while, rather than shooting.
    float shootSpeed = 40, shootTime = 0.35f;
    float baseAtkRadius = 1, shrinkAtkRadius = 0.4f;

private:
    Ref<Light> chaosLight;
    Ref<CircleCollider> attackCollider;
    Stopwatch moveStopwatch{0.1f}, shrinkStopwatch{0.35f};
    float baseMoveSpeed = 0;
    bool moveStopped = false, shrinking = false, shrinkCompleted = false, puffed = false;
};
