/*
 * Drags the first foe it can hold along dragVector. The attack box reports strikes to Grab, which
 * takes that foe or ends the lance; Update then gives the foe the lance's own pace on every frame.
 * dragVector must be set before Start, which lays the opening effects along it.
 */
#include "attacks/projectiles/air/wind_lance.h"

#include "areaeffects/bursts/wind_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* WindLance::Template() { return ::Template::Find("Projectiles/WindLance"); }

REGISTER_COMPONENT(WindLance);

void WindLance::Start() {
    Projectile::Start();
    attackBox->entityCollisionEventHandlers.Remove(this, &WindLance::Grab);
    attackBox->entityCollisionEventHandlers.Add(this, &WindLance::Grab);
    const Vec2 at = Position();
    Sounds::PlayAudioWithDistance("WindWindup", at);
    const Vec3 turn = Geometry::GetRotationVector(dragVector);
    for (const Vec2 spot : {at + dragVector, at + dragVector * 1.5f, at})
        EmitEffect("SpinningAirBurst", {.particleCount = 1, .position = spot, .localEulerAngles = turn});
}

void WindLance::Activate() {
    if (const auto collider = attackBox->Get<Collider>()) collider->SetEnabled(true);
    if (wallCollider) wallCollider->SetEnabled(true);
}

void WindLance::CancelLance() {
    cancelled = true;
    Projectile::ResetProjectile();
}

void WindLance::Grab(Entity* entity) {
    // Destructible things are passed over: they are neither held nor do they end the lance.
    if (!entity || IsDestructible(*entity)) return;
    if (targetHit) {
        if (entity != hitEntity.Get()) ResetProjectile();
        return;
    }
    if (!entity->health || entity->health->ignoreGrab || entity->health->IgnoreKnockback()) {
        ResetProjectile();
        return;
    }
    hitEntity = entity;
    targetHit = true;
}

void WindLance::Update() {
    // The velocity is renewed each frame to keep the foe level with the lance. One 3 units away
    // gets no push, yet hitEntity stays set, so the pull resumes if it comes back within reach.
    if (hitEntity && hitEntity->hurtBoxTransform && hitEntity->rigidbody2D &&
        (hitEntity->HurtBoxPosition() - Position()).Length() < carryReach)
        hitEntity->rigidbody2D->SetVelocity(dragVector * moveSpeed);
    Projectile::Update();
}

void WindLance::ResetProjectile() {
    // burstDone is set only when a burst is really due, and it allows just one however often the
    // reset is called.
    const bool burst = !cancelled && attackBox && attackBox->atkInfo && !std::exchange(burstDone, true);
    // Read before the base reset, one unit ahead of the lance.
    const Vec2 burstPos = Position() + moveVector.Normalized();
    Projectile::ResetProjectile();
    hitEntity = nullptr;
    if (!burst) return;
    WindBurst::CreateBurst(burstPos, attackBox->atkInfo->skillCategory, attackBox->atkInfo->skillID, 2, 2.5f);
    EmitEffect("WindTwirlEffect", {1, burstPos});
    EmitDustCircle(100, 0.75f, burstPos);
    PlayAtPitch("WindArrowEnd", Position(), 0.85f);
}
