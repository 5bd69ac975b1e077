/*
 * Flies as either an orb or a bolt, as `isPrimary` decides, and lets a bolt burst an orb into a
 * fan. The collision is settled from the bolt's side: it hands the orb its direction, then
 * DoubleBuster runs on both, which fires the fan from the orb and ends the pair. ResetProjectile
 * picks the blast by the flags set on the way, so they must be set before it runs.
 */
#include "attacks/projectiles/fire/flame_buster.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/util/object_tools.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FlameBuster::Template() { return ::Template::Find("Projectiles/FlameBuster"); }

REGISTER_COMPONENT(FlameBuster);

// The flags are read here, so they must be settled before Start. Both kinds reach about as far:
// 1.5 * 10 = 15 units for the orb, 0.4 * 40 = 16 for the bolt.
void FlameBuster::Start() {
    flyTime = isPrimary ? 1.5f : 0.4f;
    moveSpeed = isPrimary ? 10 : 40;
    if (isPrimary) {
        anim->Play("Primary", 0);
        Sounds::PlayAudioWithDistance("IgnitionOrbForm", Position());
    } else {
        anim->Play("Secondary", Random::Looks().Value());
        Object().SetLocalScale(Vec2::One * (isEmpowered ? 1.5f : isDoubleBuster ? 1 : 1.25f));
        Sounds::PlayAudioWithDistance("FireArcStart", Position());
    }
    Projectile::Start();
}

void FlameBuster::Update() {
    Projectile::Update();
    if (isPrimary && !IsSpent()) roar.Sustain(Object());
}

void FlameBuster::HandleProjectileCollision(Collider& other) {
    const auto orb = GetOnSelfOrParent<FlameBuster>(other.Object());
    // Only a live bolt, not itself from a fan, that meets a live orb goes on; the rest is left to
    // the base.
    if (isPrimary || isDoubleBuster || IsSpent() || !orb || !orb->isPrimary || orb->IsSpent())
        return Projectile::HandleProjectileCollision(other);
    spawnExplosion = false;
    orb->moveVector = moveVector;
    orb->DoubleBuster();
    DoubleBuster();
}

void FlameBuster::DoubleBuster() {
    isDoubleBuster = true;
    if (isPrimary) ShootFan();
    ResetProjectile();
}

void FlameBuster::ShootFan() {
    const Vec2 spawnPosition = Position() - moveVector * 0.5f;
    EmitEffect("SmokeEmitter", {10, spawnPosition, SmokeEmitter::SmokeSecondaryOverride, {}, 0.15f});
    ShakeCamera(0.5f);
    Sounds::PlayAudioWithDistance("VacuumExplosion", spawnPosition);
    attackBox->Object().SetActive(false);

    // The loop runs from -halfCount to halfCount, so the number comes out odd: 5 gives 2 and five
    // bolts, 7 when empowered gives 3 and seven. At 30 steps to the turn the bolts lie 12 degrees
    // apart.
    const int halfCount = (busterCount + (isEmpowered ? 2 : 0)) / 2;
    for (int step = -halfCount; step <= halfCount; ++step) {
        const Vec2 direction = Geometry::GetRotatedCircleVector(busterSpreadValue, step, moveVector);
        const auto bolt = CreateProjectile<FlameBuster>(parentEntity, Template(), spawnPosition + direction * 0.5f,
                                                        Geometry::GetRotationQuaternion(direction), Object().Parent());
        if (attackBox->atkInfo) bolt->attackBox->SetAttackInfo(*attackBox->atkInfo, 3);
        bolt->Aim(direction);
        // `isPrimary` defaults to true; left so, the bolt would start as another orb.
        // `isDoubleBuster` keeps it from bursting orbs in turn.
        bolt->isPrimary = false;
        bolt->isDoubleBuster = true;
    }
}

void FlameBuster::ResetProjectile() {
    if (IsSpent()) return;
    roar.Stop();
    if (isPrimary) {
        FireExplosion::SpawnExplosion(Position(), 1, 1, isDoubleBuster ? 40 : 30, isDoubleBuster ? 50 : 45);
    } else if (spawnExplosion) {
        FireExplosion::SpawnExplosion(Position(), 0.25f, 0.5f);
    }
    Projectile::ResetProjectile();
}
