/*
 * Flies an ice blade out, turns it about and steers it back to `parentTrans`, where it ends.
 * Update watches the timers and decides when to turn and when to end, while FixedUpdate steers and
 * strikes in pulses, but only once `boomerangReturning` is set. TurnAbout joins the two legs; it
 * runs when the flight timer is up, which OnTargetHit hastens. Init has to come before Start,
 * which reads the arc.
 */
#include "attacks/projectiles/ice/ice_boomerang.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* IceBoomerang::Template() { return ::Template::Find("Projectiles/IceBoomerang"); }

REGISTER_COMPONENT(IceBoomerang);

namespace {

float Squared(float value) { return value * value; }

}  // namespace

void IceBoomerang::Bind(Fields& f) {
    Projectile::Bind(f);
    f("atkTrans", atkTrans)("trailTrans", trailTrans);
}

void IceBoomerang::Init(SceneObject* givenTrans, bool isEmp, bool isUlt, bool givenArc) {
    parentTrans = givenTrans;
    isEmpowered = isEmp;
    isUltimate = isUlt;
    positiveArc = givenArc;
    // The ultimate hovers for 1.5 seconds, and Update looks for its owner all that while. With the
    // usual 0.75 seconds, one hovering beside its owner would end before it set off.
    if (isUltimate) retStopwatch.SetDelay(2.5f);
}

void IceBoomerang::Start() {
    if (positiveArc) {
        projectileSprite->SetLocalScale(GameNumbers::ScaleVecFlipX);
        rotationsPerSecond = -rotationsPerSecond;
    }
    Projectile::Start();
    attackBox->entityCollisionEventHandlers.Add(this, &IceBoomerang::OnTargetHit);
    // Taken from the launch speed here, since TurnAbout and SteerHome overwrite `moveSpeed` later.
    maxSpeed = 2 * moveSpeed;
    minSpeed = 0;
    maxRotationVec = rotationVector * 1.5f;
    minRotationVec = rotationVector * 0.5f;
    Sounds::PlayAt("IceSwordSwing", Position());
}

void IceBoomerang::OnTargetHit(Entity* entity) {
    if (targetHit || boomerangReturning || !entity || IsDestructible(*entity)) return;
    targetHit = true;
    // Cutting the flight timer to 0.05 seconds makes Update turn the blade just after the hit. The
    // life timer starts over because SteerHome reads its progress from it.
    TimerService::Refresh(flyStopwatchID, 0.05f);
    TimerService::Refresh(lifeStopwatchID, lifeTime);
}

void IceBoomerang::Update() {
    if (IsSpent() || CheckMaxLifeTime()) return;
    if (TimerService::Check(flyStopwatchID)) {
        if (!boomerangReturning) TurnAbout();
        // Home is a square around the owner, measured on each axis. A lost owner counts as home
        // too, or the blade would have nothing to end it here.
        const bool home = !parentTrans || (std::abs(parentTrans->Position().x - Position().x) < returningSnapDistance &&
                                           std::abs(parentTrans->Position().y - Position().y) < returningSnapDistance);
        if (!retStopwatch.IsRunning() && home) return ResetProjectile();
    }
    attackBox->knockbackOverwriteVector = moveVector;
    if (audioStopwatch.IsRunning()) return;
    audioStopwatch.SetIsRunning(true);
    Sounds::PlayAt("StandardSpinSingle", Position());
}

void IceBoomerang::TurnAbout() {
    boomerangReturning = goThroughWalls = true;
    moveSpeed = minSpeed;
    moveVector = -moveVector;
    rotationVector = minRotationVec;
    attackBox->ChangeAttackInfoLevel(isUltimate ? 4 : 3);
    // On its way back no clash wears it down.
    attackBox->damageOverride = -1;
    projectileStatData = nullptr;
    atkStopwatch.SetIsRunning(true);
    retStopwatch.SetIsRunning(true);
    if (isEmpowered) {
        anim->Play("Large", 0);
        if (atkTrans) atkTrans->SetLocalScale({1.25f, 1.25f, 1});
        if (trailTrans) trailTrans->SetLocalScale({1.5625f, 1.5625f, 1});
    }
    Sounds::PlayAt("IceSolidify", Position());
    EmitEffect("IcicleBreakEffect", {8, Position()});
}

void IceBoomerang::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!boomerangReturning || !parentTrans || IsSpent()) return;
    SteerHome();
    Pulse();
}

// Progress is the square of the life gone by, so speed gathers late: launched at 12, it ranges
// from 0 to 24, and at half its life it has a quarter of that, 6. The ultimate's first step stops
// it and starts the hover, later steps wait, and the pull begins on the step after `ultCompleted`
// is set.
void IceBoomerang::SteerHome() {
    const float progress = std::min(Squared(TimerService::GetTimePercentage(lifeStopwatchID)), 1.0f);
    moveSpeed = Math::Lerp(minSpeed, maxSpeed, progress);
    rotationVector = Lerp(minRotationVec, maxRotationVec, progress);
    // Heading (1, 0) with the owner 3 to the left, the sum is (-2, 0) and the blade flips at once.
    // With the owner 0.5 to the left it is (0.5, 0), and it flies on.
    if (!isUltimate || ultCompleted) {
        // The pull grows with the distance.
        moveVector = (moveVector + (parentTrans->Position() - Position())).Normalized();
    } else if (!std::exchange(ultStarted, true)) {
        ultStopwatch.SetIsRunning(true);
        moveVector = Vec2::Zero;
    } else if (!ultStopwatch.IsRunning()) {
        ultCompleted = true;
        RefreshFlightTime();
    }
}

// A fresh contact every so often, for whatever is inside it.
void IceBoomerang::Pulse() {
    Collider& collider = *attackBox->collider;
    // A pulse lasts one physics step: the collider switched on in the last step goes off here,
    // until `atkStopwatch` runs out again.
    if (std::exchange(atkActive, false)) collider.SetEnabled(false);
    if (atkStopwatch.IsRunning()) return;
    atkStopwatch.SetIsRunning(true);
    // Switching off first matters for the first pulse, when the collider is still on from the
    // flight out.
    collider.SetEnabled(false);
    collider.SetEnabled(true);
    atkActive = true;
}

void IceBoomerang::ResetProjectile() {
    Sounds::PlayAt("IceFormQuick", Position());
    Sounds::PlayAt("Shatter", Position());
    EmitEffect("IcicleBreakEffect", {15, Position()});
    attackBox->entityCollisionEventHandlers.Remove(this, &IceBoomerang::OnTargetHit);
    Projectile::ResetProjectile();
}
