/*
 * Takes a shot through three phases on the physics step: braking, drawing in, and then either
 * ending or shooting off as a bolt. moveStopwatch drives the first phase and Shrink starts
 * shrinkStopwatch for the second, with moveStopped and shrinkCompleted marking how far it has
 * come. The shot is turned into the bolt in place, so the same object, attack box and collider
 * serve throughout.
 */
#include "attacks/projectiles/chaos/chaos_basic.h"

#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

const ::Template* ChaosBasic::Template() { return ::Template::Find("Projectiles/ChaosBasic"); }

REGISTER_COMPONENT(ChaosBasic);

void ChaosBasic::Bind(Fields& f) {
    Projectile::Bind(f);
    f("resetOnShrink", resetOnShrink)("shootSpeed", shootSpeed)("shootTime", shootTime);
    f("shrinkAtkRadius", shrinkAtkRadius);
}

void ChaosBasic::Start() {
    Projectile::Start();
    if (projectileLight) chaosLight = projectileLight->Get<Light>();
    if (attackBox) attackCollider = attackBox->Get<CircleCollider>();
    // The real radius replaces the default, as the drawing in starts from it.
    if (attackCollider) baseAtkRadius = attackCollider->Radius();
    // Kept apart because FixedUpdate overwrites moveSpeed on each braking step; scaling the
    // current speed instead would compound the slowdown.
    baseMoveSpeed = moveSpeed;
    moveStopwatch.SetIsRunning(true);
    Sounds::PlayAudioWithDistance("ChaosBeamStart", Position(), nullptr, Sounds::standardMaxDistance, 0.2f,
                                  Random::Looks().Range(1.1f, 1.2f));
    EmitEffect("ChaosLightningBurst", {1, Position() + moveVector, darkChaosOverride});
}

void ChaosBasic::Shrink() {
    shrinking = true;
    shrinkStopwatch.SetIsRunning(true);
    shrinkCompleted = false;
    // A shot that will become a bolt can't strike with this collider while it draws in; it is
    // turned on again at launch.
    if (!resetOnShrink && attackCollider) attackCollider->SetEnabled(false);
    ChaosBurst::Spawn(Position(), 1);
}

void ChaosBasic::FixedUpdate() {
    Projectile::FixedUpdate();
    // The base step may have ended the shot, and a spent one must not go on to shrink or shoot.
    if (IsSpent()) return;
    if (!moveStopped) {
        const float p = moveStopwatch.TimePercentage();
        moveSpeed = baseMoveSpeed * (1 - std::clamp(p, 0.0f, 1.0f));
        if (p >= 1) {
            moveStopped = true;
            Shrink();
        }
        return;
    }
    if (!shrinking || shrinkCompleted) return;
    const float p = shrinkStopwatch.TimePercentage(), c = std::clamp(p, 0.0f, 1.0f);
    // From radius 1 to 0.4, halfway through gives 0.7, while the light falls from 5 to 3 on its
    // way to 1.
    if (attackCollider) attackCollider->SetRadius(baseAtkRadius + c * (shrinkAtkRadius - baseAtkRadius));
    if (chaosLight) chaosLight->intensity = 5 - 4 * c;
    if (p < 1) return;
    // Set before either outcome, so that later steps stop above and the launch happens once.
    shrinkCompleted = true;
    // Room means no upper wall within the shrunken radius of the shot's centre; with one there it
    // ends on the spot.
    if (resetOnShrink || !SpaceQueries::CheckCircle(Position(), shrinkAtkRadius, ChaosCollisions::layerUpperWall)) {
        ResetProjectile();
        return;
    }
    // The bolt.
    attackBox->ChangeAttackInfoLevel(2);
    if (attackCollider) attackCollider->SetEnabled(true);
    goThroughWalls = false;
    moveSpeed = shootSpeed;
    // At 40 for 0.35 s the bolt covers 14 units. Both values are set before the refresh that
    // starts its new flight.
    flyTime = shootTime;
    RefreshFlightTime(false);
    ChaosBurst::Spawn(Position(), 1);
    DashAirBurst::Spawn(Position() + moveVector * 0.25f, moveVector);
    Sounds::PlayAt("ChaosBall", Position());
}

void ChaosBasic::ResetProjectile() {
    // Later resets still reach the base class, but the puff and its sound come once.
    const bool first = !std::exchange(puffed, true);
    Projectile::ResetProjectile();
    if (!first) return;
    ChaosBurst::Spawn(Position(), 2);
    Sounds::PlayAudioWithDistance("EnemyDead", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(1.1f, 1.2f));
}
