#include "attacks/projectiles/fire/homing_missile.h"

#include "attacks/attack_kit.h"
#include "player/player.h"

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
    Object().SetAngle(Globals::GetRotationAngle(rigidbody2D->Velocity()));
    if (homingStopwatch.IsRunning()) return;
    homingStopwatch.SetIsRunning(true);
    attackBox->collider->SetEnabled(true);
    LookForTarget();
}

void HomingMissile::LookForTarget() {
    const auto parentPlayer = parentEntity.As<Player>();
    closestTargetInfo = Entity::GetClosestTarget(
        GameController::enemies, Position(), homingRadius,
        {.excludeList = parentPlayer ? &parentPlayer->playerSummonsList : nullptr, .excludeTarget = parentObject});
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
    RefreshFlightTime();
    Aim((closestTargetInfo.hurtBoxPosition - Position()).Normalized());
    EmitEffect("SmokeEmitter", {2, Position()});
    SoundManager::PlayWithDistAndSPR("HomingMissile", Position());
}

void HomingMissile::Steer() {
    const Ref<Entity> target = closestTargetInfo.entity;
    if (target && !target->IsInState("Dead") && !target->IsInState("Fall"))
        Aim((target->HurtBoxPosition() - Position()).Normalized());
}

void HomingMissile::OnTargetHit(Entity*) {
    isHoming = goThroughWalls = false;
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.4f);
    EmitEffect("SmokeEmitter", {3, Position() + moveVector * 0.5f});
}

void HomingMissile::ResetProjectile() {
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.4f);
    SoundManager::PlayWithDistAndSPR("FireArcEnd", Position());
    Projectile::ResetProjectile();
}
