/*
 * Flies an arrow whose light swells, then fades as the arrow brakes, and which may seek one more
 * target before it breaks. Hits and walls leave flags that ResetProjectile reads to choose how the
 * arrow ends. With homing on, hits also fill a list of creatures that Rehome leaves out of its
 * search. Ending takes more than one call to ResetProjectile: the first starts the break, and a
 * later one, once the animation has played, hands over to the base.
 */
#include "attacks/projectiles/air/wind_arrow.h"

#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/util/collections.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/light.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/roster.h"

class Collider;

const ::Template* Arrow::Template() { return ::Template::Find("Projectiles/Arrow"); }

REGISTER_COMPONENT(Arrow);

void Arrow::Awake() {
    Projectile::Awake();
    lightTrans = Find("Light");
    // Either may be null, so the code that uses the light checks for it.
    light = lightTrans ? lightTrans->Get<Light>() : nullptr;
    fullLight = startSpeedDecrement = false;
    speedDecrement = 100;
}

void Arrow::Start() {
    Projectile::Start();
    if (!useHoming) return;
    attackBox->entityCollisionEventHandlers.Remove(this, &Arrow::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &Arrow::OnTargetHit);
}

void Arrow::FixedUpdate() {
    Projectile::FixedUpdate();
    elapsedTime = Time::Delta();
    // The braking below hangs on the light too, so an arrow without one is not slowed here.
    if (!light || !lightTrans) return;
    // While the light is still growing, the step ends here, before any fading or braking.
    if (!fullLight) {
        if (light->range < fullRange) {
            light->range += 40 * elapsedTime;
        } else {
            fullLight = true;
        }
        return;
    }
    lightPos = lightTrans->Position3();
    lightPos += Vec3(moveVector * 8 * elapsedTime, -5 * elapsedTime);
    lightTrans->SetPosition(lightPos);
    if (lightPos.z > -1) startSpeedDecrement = true;
    // The braking itself grows: from 100, a step of 0.02 seconds raises it to 101 and takes 2.02
    // off the speed, down to zero at the lowest. A breaking arrow is left out, since
    // ResetProjectile has given it a speed of its own.
    if (startSpeedDecrement && !waitingForReset) {
        speedDecrement += 50 * elapsedTime;
        moveSpeed = std::max(moveSpeed - elapsedTime * speedDecrement, 0.0f);
    }
    light->intensity -= 5 * elapsedTime;
    light->range -= 5 * elapsedTime;
}

void Arrow::HandleCollision(Collider& other) {
    // Set before the base call, so that a reset made during it would already see the flag.
    collided = true;
    Projectile::HandleCollision(other);
}

void Arrow::HandleWallCollision(Collider& other) {
    hitWall = collided = true;
    Projectile::HandleWallCollision(other);
}

void Arrow::OnTargetHit(Entity* givenEntity) {
    if (givenEntity) AddUnique(TargetsHitList(), Ref<SceneObject>(&givenEntity->Object()));
}

bool Arrow::Rehome() {
    // Cleared whether or not a target is found, so an arrow seeks a new one only once.
    useHoming = false;
    attackBox->entityCollisionEventHandlers.Remove(this, &Arrow::OnTargetHit);
    // The thrower joins the creatures already hit, so that the search passes over it too.
    TargetsHitList().push_back(parentObject);
    nextTargetInfo = Entity::GetClosestTarget(
        Roster::enemies, Position(), homingRange,
        {.excludeList = &TargetsHitList(), .requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst});
    TargetsHitList().clear();
    if (!nextTargetInfo) return false;
    // Knockback is turned along with the flight, or it would still push along the old aim.
    moveVector = attackBox->knockbackOverwriteVector = (nextTargetInfo.hurtBoxPosition - Position()).Normalized();
    // Puts the light back in its growing phase and holds off the braking until that is over.
    isPointedAtMoveVector = fullLight = startSpeedDecrement = false;
    if (light) {
        light->range = 0;
        light->intensity = 8;
    }
    moveSpeed = homingSpeed;
    RefreshFlightTime(false);
    return true;
}

// It breaks where it ends, and hands itself back once the break has played.
void Arrow::ResetProjectile() {
    // A new target cancels this ending; the arrow flies on and breaks at a later reset.
    if (useHoming && Rehome()) return;
    if (!waitingForReset) {
        if (anim) anim->Play("BreakAlt", 0);
        // Stopped by a wall, or by a hit that ends it, the arrow breaks on the spot; otherwise the
        // pieces drift on at 5 to 8.
        if (hitWall || (collided && disableOnHit)) {
            moveSpeed = 0;
            if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
            EmitEffect("WindWallHitEffect", {1, Position(), {}, Geometry::GetRotationVector(moveVector)});
            if (anim) anim->SetSpeed(Random::Looks().Range(1.25f, 2.0f));
        } else {
            moveSpeed = Random::Looks().Range(5.0f, 8.0f);
            if (rigidbody2D) rigidbody2D->SetVelocity(moveVector * moveSpeed);
            if (anim) anim->SetSpeed(Random::Looks().Range(0.75f, 1.5f));
        }
        // Marks the break as begun, so that later calls skip to the animation check instead of
        // starting it over.
        waitingForReset = true;
        return;
    }
    if (AnimPlayed(anim)) Projectile::ResetProjectile();
}
