/*
 * Flies an ember in two phases, a 0.75 second swing and then flight as the base class handles it.
 * Start works out the heading to swing to, and FixedUpdate calls Swing after each base step until
 * changeCompleted is set. A wall met in the first half of the swing redirects the ember; later
 * ones get the base class's treatment.
 */
#include "attacks/projectiles/fire/fire_mine.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"

class Collider;

const ::Template* FireMine::Template() { return ::Template::Find("AreaEffects/FireMine"); }

REGISTER_COMPONENT(FireMine);

namespace {

constexpr float firstSpeed = 4, lastSpeed = 32;

}  // namespace

void FireMine::Bind(Fields& f) {
    Projectile::Bind(f);
    f("firePartSys", firePartSys);
}

void FireMine::Start() {
    Projectile::Start();
    anim->Play("Spawn", 0);
    changeStopwatch.SetIsRunning(true);
    // Saved as the start of the blend. From (1, 0) with a given target of (0, 1), the line below
    // yields (-1, 2), or about (-0.45, 0.89) once normalized.
    originalVector = moveVector;
    // Beyond the target's direction, so that a fan of mines closes again.
    targetVector = (2 * targetVector - moveVector).Normalized();
    smokeEmitter.Follow(Object());
}

void FireMine::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!changeCompleted) Swing();
}

void FireMine::Swing() {
    changeLerpValue = changeStopwatch.TimePercentage();
    changeCompleted = changeLerpValue >= 1;
    Aim(Lerp(originalVector, targetVector, changeLerpValue));
    // Half way, at 0.375 seconds, the speed is 18. Heading and speed are set before the return
    // below, so the closing pass still applies both.
    moveSpeed = Math::Lerp(firstSpeed, lastSpeed, changeLerpValue);
    if (!changeCompleted) return;
    isPointedAtMoveVector = true;
    smokeEmitter.Play(90);
}

// On its way out, a wall only turns it round.
void FireMine::HandleWallCollision(Collider& other) {
    if (changeCompleted || changeLerpValue > 0.5f) return Projectile::HandleWallCollision(other);
    rigidbody2D->SetVelocity(Vec2::Zero);
    // With a zero start the blend points along targetVector at any share above zero, so the ember
    // no longer heads into the wall.
    originalVector = Vec2::Zero;
}

void FireMine::ResetProjectile() {
    // The flames are handed to the object's parent before the base reset, so that they can fade
    // without the ember.
    LeaveToFade(firePartSys, 1, Object().Parent());
    smokeEmitter.Stop();
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f);
    PlayAtPitch("FireArcEnd", Position(), 1, 1.1f);
    Projectile::ResetProjectile();
}
