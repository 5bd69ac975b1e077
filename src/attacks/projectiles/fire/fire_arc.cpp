/*
 * Flies a fire bolt on a weaving course by rebuilding its heading in each physics step. Start
 * fixes the centre line, its perpendicular and the time for one sweep; FixedUpdate swings
 * moveVector across the centre line and only then runs the base step. OnReflect replaces the
 * centre line, and RecycleProjectile runs Start again for a reused bolt.
 */
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* FireArc::Template() { return ::Template::Find("Projectiles/FireArc"); }

REGISTER_COMPONENT(FireArc);

void FireArc::Awake() {
    Projectile::Awake();
    spriteRotation = projectileSprite->LocalRotation();
}

void FireArc::Start() {
    Projectile::Start();
    initMoveVector = targetVector == Vec2::Zero ? moveVector : targetVector;
    boundVector = initMoveVector.Perpendicular();
    // The lower limit of 1 keeps the division below away from zero. At speed 10, the default range
    // of 5 gives sweeps of 0.5 seconds.
    moveSpeed = std::max(moveSpeed, 1.0f);
    arcStopwatch.SetDelay(arcRange / moveSpeed, true);
    FlipSprite(initMoveVector);
    attackBox->entityCollisionEventHandlers.Add(this, &FireArc::OnTargetHit);
    Sounds::PlayAt("FireArcStart", Object());
    if (goThroughWalls) wallStopwatch.SetIsRunning(true);
}

void FireArc::FlipSprite(Vec2 direction) const {
    // The art points up, so its flanks lie along x.
    projectileSprite->SetLocalScale(Vec2(direction.x < 0 ? -1.0f : 1.0f, projectileSprite->LocalScale().y));
}

void FireArc::Update() {
    Projectile::Update();
    if (!wallStopwatch.IsRunning()) goThroughWalls = false;
}

void FireArc::FixedUpdate() {
    if (!arcStopwatch.IsRunning()) {
        positiveApproach = !positiveApproach;
        arcStopwatch.SetIsRunning(true);
    }
    // Flipping the sign after a sweep starts the next one where the last stopped: an offset of
    // 0.707 is followed by -(-0.707). With a unit centre line the bolt veers about 35 degrees to
    // either side.
    const float sweep = Math::Lerp(-accuracyOffset, accuracyOffset, arcStopwatch.TimePercentage());
    moveVector = (initMoveVector + boundVector * (positiveApproach ? sweep : -sweep)).Normalized();
    Projectile::FixedUpdate();
    Object().SetAngle(Geometry::GetRotationAngle(moveVector));
    attackBox->knockbackOverwriteVector = moveVector;
}

void FireArc::OnTargetHit(Entity*) { FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f, 4, 4); }

void FireArc::ResetProjectile() {
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f, 8, 8);
    EmitEffect("SmokeEmitter", {3, Position() + moveVector * 0.5f});
    Sounds::PlayAt("FireArcEnd", Position());
    Projectile::ResetProjectile();
}

bool FireArc::OnReflect(Vec2 reflectedMoveVector, float damageModifier) {
    const Vec2 direction = reflectedMoveVector.Normalized();
    if (!Projectile::OnReflect(direction, damageModifier)) return false;
    // FixedUpdate derives moveVector from this, so a reflection that changed moveVector alone
    // would be lost in the next step.
    initMoveVector = direction;
    FlipSprite(direction);
    return true;
}

void FireArc::RecycleProjectile() {
    destroyOnDisable = false;
    // Calling the base reset directly skips the explosion, smoke and sound of this class's own.
    Projectile::ResetProjectile();
    // Must be set before Start, which starts the wall stopwatch only if it finds this true.
    goThroughWalls = true;
    Object().SetActive(true);
    Start();
    projectileSprite->SetLocalRotation(spriteRotation);
}
