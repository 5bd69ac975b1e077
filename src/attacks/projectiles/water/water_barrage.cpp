/*
 * Moves a projectile through three states: circling, flying and taken back. While it circles,
 * Update sets its place on the orbit and FixedUpdate widens and quickens that orbit by the windup
 * timer. Release ends the circling and hands movement to the base class, and RecycleProjectile
 * puts the flags, timers and colliders back for another round. The colliders are off until
 * Release, so it can circle without striking.
 */
#include "attacks/projectiles/water/water_barrage.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"

const ::Template* WaterBarrage::Template() { return ::Template::Find("Projectiles/WaterBarrage"); }

REGISTER_COMPONENT(WaterBarrage);

namespace {
// Of its flight, during which it may still pass walls: it leaves from inside its thrower's reach.
constexpr float wallGraceShare = 0.125f;
}  // namespace

void WaterBarrage::Bind(Fields& f) {
    Projectile::Bind(f);
    f("windupTime", windupTime)("maxOrbitSpeed", maxOrbitSpeed)("minOrbitSpeed", minOrbitSpeed);
    f("maxOrbitRadius", maxOrbitRadius)("minOrbitRadius", minOrbitRadius);
}

void WaterBarrage::Awake() {
    Projectile::Awake();
    movement = Get<Movement>();
    circCols = GetAllInChildren<CircleCollider>();
    EnableColliders(false);
}

void WaterBarrage::Start() {
    Projectile::Start();
    started = true;
    BeginWindup();
}

void WaterBarrage::BeginWindup() {
    // The orbit starts at the angle where the drop already stands, so it doesn't jump when it
    // begins to circle.
    if (followTrans && movement)
        movement->InitOrbitAngle((Position() - followTrans->Position()).Normalized(), clockwise);
    // On a recycle the timer of the round before may still be running, so it is stopped before its
    // ID is overwritten.
    TimerService::Stop(windupStopwatchID);
    windupStopwatchID = TimerService::Begin(windupTime);
    if (isUltimate && anim) anim->Play("Frozen", 0);
    PlaySpawnEffect();
}

void WaterBarrage::PlaySpawnEffect() const {
    isUltimate ? EmitEffect("IcicleBreakEffect", {10, Position()}) : EmitEffect("WaterExplosion", {1, Position()});
}

void WaterBarrage::Update() {
    // Until the release the base Update is skipped. Without a followTrans it runs even before
    // that.
    if (!released && followTrans) {
        if (movement && !IsSpent()) movement->OrbitTarget(followTrans->Position(), true);
        return;
    }
    Projectile::Update();
    // With a flyTime of 2 seconds, walls begin to stop it after 0.25 seconds.
    if (goThroughWalls && GetFlightTime() > wallGraceShare * flyTime) goThroughWalls = false;
}

void WaterBarrage::FixedUpdate() {
    if (released || windupComplete) return Projectile::FixedUpdate();
    windupComplete = TimerService::Check(windupStopwatchID);
    const float share = Math::Clamp01(TimerService::GetTimePercentage(windupStopwatchID));
    if (!movement) return;
    // Halfway through the windup, the defaults give a speed of 2.5 and a radius of 1.75.
    movement->orbitSpeed = Math::Lerp(minOrbitSpeed, maxOrbitSpeed, share);
    movement->orbitRadius = Math::Lerp(minOrbitRadius, maxOrbitRadius, share);
}

void WaterBarrage::Release(Vec2 location) {
    forcedReturn = false;
    RefreshFlightTime(false);
    released = true;
    // Set before the knockback and the splash below, which both take their direction from it.
    moveVector = (location - Position()).Normalized();
    attackBox->knockbackOverwriteVector = moveVector;
    if (movement) movement->orbit = false;
    EnableColliders(true);
    if (isUltimate) {
        EmitEffect("IcicleBreakEffect", {3, Position()});
    } else if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>()) {
        splash->EmitSingle({1, Position() + moveVector, {}, Geometry::GetRotationVector(-moveVector)});
    }
}

void WaterBarrage::EnableColliders(bool status) {
    for (const Ref<CircleCollider>& collider : circCols) {
        if (collider) collider->SetEnabled(status);
    }
}

void WaterBarrage::ResetProjectile() {
    // Read before the base reset, so the handlers get the place it had until then.
    const Vec2 ended = Position();
    Projectile::ResetProjectile();
    PlaySpawnEffect();
    if (isUltimate && ultResetEventHandlers.HasHandlers()) ultResetEventHandlers(ended);
}

void WaterBarrage::RecycleProjectile() {
    // Calls the base reset and not its own, so taking it back shows no burst and raises no
    // ultimate event.
    Projectile::ResetProjectile();
    released = windupComplete = false;
    goThroughWalls = true;
    EnableColliders(false);
    // Before Start has run, the windup is left to Start, which begins it itself.
    if (started) {
        InitTimers();
        BeginWindup();
    }
    Object().SetActive(true);
    if (anim) anim->Play(isUltimate ? "Frozen" : "Idle", 0);
}
