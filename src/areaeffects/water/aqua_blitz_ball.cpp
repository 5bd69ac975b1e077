/*
 * Moves a water ball through two phases, both driven by FixedUpdate: a glide to idlePosition, and
 * after Activate a straight flight to the given point. Stopwatches set the pace of each. Reset
 * ends the ball in either phase, called by the time limit while it waits and by its clip after the
 * strike.
 */
#include "areaeffects/water/aqua_blitz_ball.h"

#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* AquaBlitzBall::Template() { return ::Template::Find("AreaEffects/AquaBlitzBall"); }

REGISTER_COMPONENT(AquaBlitzBall);

void AquaBlitzBall::Bind(Fields& f) {
    f("attack", attack);
    // Clips find these methods by the given strings, so a name changed here must be changed there
    // too.
    f.Method("Reset", this, &AquaBlitzBall::Reset);
    f.Method("RandomizeIdleAnim", this, &AquaBlitzBall::RandomizeIdleAnim);
}

void AquaBlitzBall::Awake() {
    rigidbody2D = Get<Body>();
    anim = Get<Animator>();
}

void AquaBlitzBall::Start() {
    startPosition = Position();
    idleStopwatch.SetIsRunning(true);
    // Has to run before the first FixedUpdate, which takes a stopped resetStopwatch for the end of
    // the wait.
    resetStopwatch.SetIsRunning(true);
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
        drops->Emit({5, startPosition, WaterDropEmitter::MedWaterExplosionOverride});
    Sounds::PlayAt("AquaVortex", startPosition);
}

void AquaBlitzBall::FixedUpdate() {
    if (destroyQueued) return;
    if (!activated) {
        if (!resetStopwatch.IsRunning()) return Reset();
        // It glides out and settles.
        const Vec2 here = Position();
        // Each step covers a share of the distance still left, and the share grows from 0 to 1
        // over 1.25 seconds. With 4 units left and a quarter of that time gone, this step moves 1
        // unit. The maker must have set idlePosition.
        rigidbody2D->MoveTo(here + (idlePosition - here) * Math::Clamp01(idleStopwatch.TimePercentage()));
        return;
    }
    if (moveCompleted) return;
    // Unlike the glide this is linear from a fixed start: 0.04 of the 0.1 seconds gives 0.4, so a
    // flight of 6 units stands at 2.4.
    const float progress = Math::Clamp01(moveStopwatch.TimePercentage());
    rigidbody2D->MoveTo(startPosition + (atkPosition - startPosition) * progress);
    if (progress < 1) return;
    moveCompleted = true;
    anim->Play("Fire", 0);
    // In flight it faced the way it flew; for the strike it turns to the push direction.
    Object().SetRotation(Geometry::GetRotationQuaternion(atkVector));
}

void AquaBlitzBall::Activate(Vec2 point, Vec2 vector, Vec2 flyVector) {
    activated = true;
    moveStopwatch.SetIsRunning(true);
    // The flight starts from where the ball is now, which may be midway through its glide.
    startPosition = Position();
    atkPosition = point;
    atkVector = vector;
    Object().SetRotation(Geometry::GetRotationQuaternion(flyVector));
    if (attack) attack->knockbackOverwriteVector = atkVector;
    anim->Play("Attack", 0);
}

void AquaBlitzBall::Reset() {
    // Keeps a second call from repeating the effects during the second that a fired ball remains.
    if (std::exchange(destroyQueued, true)) return;
    if (!activated) {
        EmitEffect("WaterExplosion", {1, Position()});
        Sounds::PlayAt("WaterExplode", Position());
        return DestroyObject();
    }
    Sounds::PlayAt("AquaSplash", atkPosition);
    if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
        splash->EmitSingle({1, Position(), {}, Geometry::GetRotationVector(atkVector)});
    DestroyObject(1);
}

void AquaBlitzBall::RandomizeIdleAnim() { anim->Play("Idle", Random::Looks().Range(0.0f, 1.0f)); }
