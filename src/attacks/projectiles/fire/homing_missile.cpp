/*
 * Circles a parent object and, on finding an enemy in its view, flies at it. `orbitMode` and
 * `isHoming` pick the phase: while the first is set, Movement drives the body and the base
 * FixedUpdate is skipped; StartHoming swaps them and sets a new flight time. InitOrbitVars needs
 * Awake to have fetched `movement` and has to come before Start, which reads `orbitMode`. Without
 * it the missile flies straight off and doesn't look for a target.
 */
#include "attacks/projectiles/fire/homing_missile.h"

#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"

const ::Template* HomingMissile::Template() { return ::Template::Find("Projectiles/HomingMissile"); }

REGISTER_COMPONENT(HomingMissile);

void HomingMissile::Awake() {
    Projectile::Awake();
    movement = Get<Movement>();
}

void HomingMissile::InitOrbitVars(Vec2 givenVector, float givenDuration, float givenRadius) {
    orbitMode = true;
    movement->InitOrbitAngle(givenVector, true);
    flyTime = givenDuration;
    homingRadius = givenRadius;
}

void HomingMissile::Start() {
    Projectile::Start();
    anim->Play("Spawn", 0);
    // A circling missile can't strike until Orbit turns the collider on, when the first 0.25
    // seconds are up.
    attackBox->collider->SetEnabled(!orbitMode);
    attackBox->entityCollisionEventHandlers.Add(this, &HomingMissile::OnTargetHit);
    homingStopwatch.SetIsRunning(true);
}

void HomingMissile::Update() {
    if (isHoming) Steer();
    Projectile::Update();
    if (orbitMode && parentObject && !IsSpent()) Orbit();
}

void HomingMissile::FixedUpdate() {
    if (!orbitMode) Projectile::FixedUpdate();
}

void HomingMissile::Orbit() {
    const Vec2 center = parentEntity ? parentEntity->HurtBoxPosition() : parentObject->Position();
    movement->OrbitTarget(center);
    Object().SetAngle(Geometry::GetRotationAngle(rigidbody2D->Velocity()));
    // The stopwatch spaces the searches 0.25 seconds apart, which spares one in every frame.
    if (homingStopwatch.IsRunning()) return;
    homingStopwatch.SetIsRunning(true);
    attackBox->collider->SetEnabled(true);
    LookForTarget();
}

void HomingMissile::LookForTarget() {
    const auto parentPlayer = parentEntity.As<Player>();
    closestTargetInfo = Entity::GetClosestTarget(
        Roster::enemies, Position(), homingRadius,
        {.excludeList = parentPlayer ? &parentPlayer->playerSummonsList : nullptr, .excludeTarget = parentObject});
    // Sight is tested from the thrower, not the missile. The target lies within `homingRadius` of
    // the missile, which is itself out on the circle, so the line may be longer: a radius of 5
    // allows 10.
    if (closestTargetInfo && Entity::HasLineOfSight(parentObject->Position(), closestTargetInfo.hurtBoxPosition,
                                                    2 * homingRadius, ChaosCollisions::layerUpperWall))
        StartHoming();
}

void HomingMissile::StartHoming() {
    orbitMode = false;
    isHoming = pointTowardMoveVector = true;
    lifeTime = 4;
    flyTime = 0.5f;
    moveSpeed = 24;
    // Comes after the new `lifeTime` and `flyTime`, which it has to pick up. Half a second at 24
    // carries it 12 units.
    RefreshFlightTime();
    Aim((closestTargetInfo.hurtBoxPosition - Position()).Normalized());
    EmitEffect("SmokeEmitter", {2, Position()});
    Sounds::PlayAt("HomingMissile", Position());
}

void HomingMissile::Steer() {
    const Ref<Entity> target = closestTargetInfo.entity;
    // With the target gone, dead or falling, it keeps its last heading.
    if (target && !target->IsInState("Dead") && !target->IsInState("Fall"))
        Aim((target->HurtBoxPosition() - Position()).Normalized());
}

void HomingMissile::OnTargetHit(Entity*) {
    // Steering stops here; otherwise Update would keep turning it back towards the target it has
    // just struck.
    isHoming = goThroughWalls = false;
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.4f);
    EmitEffect("SmokeEmitter", {3, Position() + moveVector * 0.5f});
}

void HomingMissile::ResetProjectile() {
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.4f);
    Sounds::PlayAt("FireArcEnd", Position());
    Projectile::ResetProjectile();
}
