/*
 * Flies a ball that throws a ring of bolts when it starts and when it ends, and one bolt at a time
 * in between. The ball makes itself the empTrans of its bolts, so a bolt that ends near enough and
 * in sight sends a stream of lightning back to it. The record the ball was fired with is kept in
 * shootAtkInfo for the bolts, as the ball's own is raised.
 */
#include "attacks/projectiles/lightning/thunder_fan.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* ThunderFanProjectile::Template() { return ::Template::Find("Projectiles/ThunderFanProjectile"); }
const ::Template* ThunderFanBall::Template() { return ::Template::Find("Projectiles/ThunderFanBall"); }

REGISTER_COMPONENT(ThunderFanProjectile);
REGISTER_COMPONENT(ThunderFanBall);

void ThunderFanProjectile::Start() {
    Projectile::Start();
    maxSpeed = moveSpeed;
}

void ThunderFanProjectile::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!lerpSpeed || speedLerpComplete) return;
    // Without a timer it goes straight to minSpeed. Otherwise squaring makes the change start
    // gently: from 20 to 4, half the time gives a quarter of the way, 16.
    const float p = speedStopwatchID < 0 ? 1 : TimerService::GetTimePercentage(speedStopwatchID);
    speedLerpComplete = p >= 1;
    moveSpeed = maxSpeed + std::min(p * p, 1.0f) * (minSpeed - maxSpeed);
}

void ThunderFanProjectile::ResetProjectile() {
    Projectile::ResetProjectile();
    const Vec2 currentPosition = Position();
    EmitEffect("LightningHitEffect", {2, currentPosition});
    Sounds::PlayAt("LightningBurst", currentPosition);
    if (!isEmpowered || !empTrans || !attackBox || !attackBox->atkInfo) return;
    const Vec2 anchor = empTrans->Position();
    if ((anchor - currentPosition).Length() >= maxDistance) return;
    if (!Entity::HasLineOfSight(currentPosition, anchor, maxDistance, ChaosCollisions::layerUpperWallAndObst)) return;
    currentLightningStream = Instantiate<LightningStream>(
        LightningStream::Template(), {.position = currentPosition, .parent = Object().Parent().Get()});
    if (!currentLightningStream) return;
    // A copy, since SetAttackInfo is about to change the record these values are read from.
    const AttackInfo hit = *attackBox->atkInfo;
    attackBox->SetAttackInfo(hit.skillCategory, hit.skillID, 2, hit.isUltimate);
    if (currentLightningStream->attack) currentLightningStream->attack->SetAttackInfo(*attackBox->atkInfo);
    currentLightningStream->hitCount = 1;
    currentLightningStream->targetTrans = empTrans;
}

void ThunderFanBall::Awake() {
    Projectile::Awake();
    if (attackBox) atkCollider = attackBox->Get<Collider>();
}

void ThunderFanBall::Start() {
    Projectile::Start();
    if (attackBox && attackBox->atkInfo) {
        // Taken before the level is raised to 3, and before the first ring, whose bolts are loaded
        // from it.
        shootAtkInfo = *attackBox->atkInfo;
        attackBox->ChangeAttackInfoLevel(3);
    }
    Show();
    CreateThunderFanBurst();
}

void ThunderFanBall::FixedUpdate() {
    Projectile::FixedUpdate();
    if (IsSpent()) return;
    // Stands ahead of the switch-off below, so the collider stays off until the next step; in the
    // other order it would be switched back on within the same step.
    if (atkCollider && std::exchange(atkDisabled, false)) atkCollider->SetEnabled(true);
    if (!atkStopwatch.IsRunning()) {
        atkStopwatch.SetIsRunning(true);
        if (atkCollider) {
            atkCollider->SetEnabled(false);
            atkDisabled = true;
        }
    }
    if (shootStopwatch.IsRunning()) return;
    shootStopwatch.SetIsRunning(true);
    ++shootIndex;
    ShootThunderFan(Geometry::GetRotatedCircleVector(shootPositions, shootIndex, -moveVector));
    // With shootIndex counted from 0, this ends the ball on its 24th shot.
    if (shootIndex > 23) ResetProjectile();
}

void ThunderFanBall::ResetProjectile() {
    // Read before the base call, so that a repeated reset does not throw another closing ring.
    const bool wasSpent = IsSpent();
    Projectile::ResetProjectile();
    if (!wasSpent) CreateThunderFanBurst();
}

void ThunderFanBall::CreateThunderFanBurst() {
    const Vec2 position = Position();
    Sounds::PlayAudioWithDistance("ThunderClap", position);
    ElementalBurst::CreateBurst(LightningBurst::Template(), position, "", "", 1, 3.5f);
    for (int i = 0; i < shootPositions; ++i) ShootThunderFan(Geometry::GetCirclePositionVector(shootPositions, i));
}

void ThunderFanBall::ShootThunderFan(Vec2 direction) {
    currentThunderFanProjectile =
        CreateProjectile<ThunderFanProjectile>(parentEntity.Get(), ThunderFanProjectile::Template(),
                                               Position() + direction, Geometry::GetRotationQuaternion(direction));
    if (!currentThunderFanProjectile) return;
    currentThunderFanProjectile->parentObject = parentObject;
    if (currentThunderFanProjectile->attackBox) currentThunderFanProjectile->attackBox->SetAttackInfo(shootAtkInfo);
    currentThunderFanProjectile->Aim(direction);
    // Bolts from the ball are not slowed: with lerpSpeed false, their FixedUpdate returns before
    // it changes moveSpeed.
    currentThunderFanProjectile->lerpSpeed = false;
    currentThunderFanProjectile->isEmpowered = true;
    currentThunderFanProjectile->empTrans = Object();
}
