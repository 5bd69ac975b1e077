/*
 * Splits a shuriken's flight into two legs. When the first leg runs out without a hit,
 * ResetProjectile does not end the star but sets reTarget and starts speedStopwatch. HandleSpeedUp
 * then works from that stopwatch over repeated calls: it brakes to zero, turns, and speeds up
 * again. A hit, or the end of the speeding up, lets the next ResetProjectile through to the base
 * class.
 */
#include "attacks/projectiles/air/wind_shuriken.h"

#include "attacks/projectiles/plain/shuriken.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

const ::Template* WindShuriken::Template() { return ::Template::Find("Projectiles/WindShuriken"); }

REGISTER_COMPONENT(WindShuriken);

namespace {

constexpr float retargetReach = 10;
constexpr float secondFlight = 2;
constexpr float secondSpeedFactor = 1.5f;

}  // namespace

void WindShuriken::Start() {
    Shuriken::Start();
    baseSpin = rotationsPerSecond;
    attackBox->knockbackOverwriteVector = moveVector;
    // Removed before it is added, so that a repeated Start leaves one registration.
    attackBox->attackCollisionEventHandlers.Remove(this, &WindShuriken::OnAnyHit);
    attackBox->attackCollisionEventHandlers.Add(this, &WindShuriken::OnAnyHit);
    timeStopwatch.SetDelay(0.95f * flyTime, true, true);
    DashAirBurst::Spawn(Position(), moveVector);
}

// A reset while timeStopwatch still runs, within 95% of flyTime, is an early end and goes straight
// through. Later, with no hit, the first call sets off the turn and further calls are swallowed
// until reTargetCompleted.
void WindShuriken::ResetProjectile() {
    if (targetHit || reTargetCompleted || timeStopwatch.IsRunning()) {
        attackBox->attackCollisionEventHandlers.Remove(this, &WindShuriken::OnAnyHit);
        return Shuriken::ResetProjectile();
    }
    if (std::exchange(reTarget, true)) return;
    speedStopwatch.SetIsRunning(true);
}

bool WindShuriken::CheckMaxLifeTime() {
    if (!Shuriken::CheckMaxLifeTime()) return false;
    // Marked as a hit so that ResetProjectile takes its ending branch instead of starting or
    // continuing the turn.
    targetHit = true;
    ResetProjectile();
    return true;
}

// The factor applies to baseSpin and not to the current spin, so SetSpin(1) undoes SetSpin(2).
void WindShuriken::SetSpin(float factor) {
    rotationsPerSecond = baseSpin * factor;
    rotationVector = Vec3(0, 0, 360 * rotationsPerSecond);
}

void WindShuriken::HandleSpeedUp() {
    if (!reTarget || reTargetCompleted) return;
    const float p = Math::Clamp01(speedStopwatch.TimePercentage());
    if (!braked) {
        moveSpeed = baseMoveSpeed * (1 - p);
        if (moveSpeed < 4 && !std::exchange(spinSpeedModified, true)) SetSpin(2);
        // The clamp on p makes the speed land on exactly 0, which is what lets the code below run.
        if (moveSpeed > 0) return;
        speedStopwatch.SetIsRunning(true);
        braked = true;
        // A target beyond the reach of 10, or none, leaves the star on its old course.
        if (targetTrans && (targetTrans->Position() - Position()).Length() <= retargetReach) {
            const Vec2 toTarget = targetTrans->Position() - Position();
            moveVector = toTarget.LengthSquared() > 0 ? toTarget.Normalized() : Vec2::Zero;
        }
        attackBox->knockbackOverwriteVector = moveVector;
        flyTime = secondFlight;
        RefreshFlightTime();
        // From 20 the second leg builds up to 30, passing the 8 that sets off the burst at about p
        // = 0.27.
        baseMoveSpeed *= secondSpeedFactor;
        Sounds::PlayAudioWithDistance("StandardSpin", {}, &Object());
        return;
    }
    moveSpeed = baseMoveSpeed * p;
    if (moveSpeed > 8 && !std::exchange(reTargetEffectPlayed, true)) {
        EmitEffect("WindBallSmallEffect", {5, Position() + moveVector, ParticleEffectOverrides::RadiusZero});
        DashAirBurst::Spawn(Position() + moveVector * 0.5f, moveVector);
        SetSpin(1);
    }
    if (p >= 1) reTargetCompleted = true;
}
