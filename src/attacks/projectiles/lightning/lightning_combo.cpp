/*
 * Flies as a plain projectile until it meets an enemy, then hides and hands the attack over to a
 * ring of shadows. OnTargetHit creates them all in one go, and CreateShadow reads curHitCount to
 * give each its place and its delay. A flight that ends without a hit goes through
 * ResetProjectile, which adds a closing sound and effect; a hit calls the base reset directly and
 * skips them.
 */
#include "attacks/projectiles/lightning/lightning_combo.h"

#include "areaeffects/lightning/lightning_shadow.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "enemies/enemy.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* LightningComboProjectile::Template() {
    return ::Template::Find("Projectiles/LightningComboProjectile");
}

REGISTER_COMPONENT(LightningComboProjectile);

namespace {
constexpr float shadowRingRadius = 3;
}  // namespace

void LightningComboProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("sprites", sprites);
}

void LightningComboProjectile::Awake() {
    Projectile::Awake();
    // The index comes from LightningShadow, so a change there recolours the fist along with its
    // shadows.
    if (projectileSpriteRenderer)
        projectileSpriteRenderer->GetMaterial().SetFloat("_PaletteIndex", LightningShadow::paletteIndex);
}

void LightningComboProjectile::Start() {
    Projectile::Start();
    // Two more hits make 7 shadows. As CreateShadow divides the ring by maxHitCount, they stand
    // closer together rather than overlapping.
    if (isEmpowered) {
        maxHitCount += 2;
        attackBox->ChangeAttackInfoLevel(2);
    }
    SetSprite();
    attackBox->entityCollisionEventHandlers.Add(this, &LightningComboProjectile::OnTargetHit);
}

void LightningComboProjectile::SetSprite() {
    // With fewer than three sprites the look is left as it was, which keeps the indexes below in
    // range.
    if (!projectileSpriteRenderer || sprites.size() < 3) return;
    const bool left = facingDir == FacingDirection::Left;
    const size_t index = facingDir == FacingDirection::Up ? 0 : facingDir == FacingDirection::Down ? 2 : 1;
    projectileSpriteRenderer->sprite = sprites[index];
    projectileSprite->SetLocalScale(left ? GameNumbers::ScaleVecFlipX : Vec3::One);
    projectileSprite->SetLocalRotation(Quat::Identity);
    projectileSprite->SetLocalPosition(Vec2(0, -0.75f));
}

void LightningComboProjectile::OnTargetHit(Entity* entity) {
    // Only the first enemy with a hurt box counts. Other entities are ignored and the fist flies
    // on.
    if (targetHit || !entity || !dynamic_cast<Enemy*>(entity) || !entity->hurtBoxTransform) return;
    targetHit = true;
    targetEntity = entity;
    // Both colliders go off and the motion stops, so the hidden fist touches nothing more while
    // the shadows are made.
    if (wallCollider) wallCollider->SetEnabled(false);
    if (attackBox->collider) attackBox->collider->SetEnabled(false);
    rigidbody2D->SetVelocity(Vec2::Zero);
    moveVector = Vec2::Zero;
    Hide();
    for (int i = 0; i < maxHitCount; ++i) {
        EmitEffect("LightningHitEffect", {4, entity->HurtBoxPosition()});
        CreateShadow();
        // Counted after CreateShadow, which needs the index from 0: five shadows get delays of 0,
        // 0.1, 0.2, 0.3 and 0.4 s.
        ++curHitCount;
    }
    // The base version is named because this class's own override returns early while targetHit is
    // set and the target exists.
    Projectile::ResetProjectile();
}

// The shadows stand on a ring round the foe, clockwise from above, and dash through it a tenth of a second apart.
void LightningComboProjectile::CreateShadow() {
    if (!targetEntity || !targetEntity->hurtBoxTransform) return;
    const Vec2 center = targetEntity->HurtBoxPosition();
    // With 5 hits the spots lie 72 degrees apart, 3 units from the foe. The first is straight
    // above, so its dash direction, centre minus spot, points straight down.
    const Vec2 spot = center + Geometry::GetCirclePositionVector(maxHitCount, curHitCount) * shadowRingRadius;
    currentShadow = Spawning::MakeCopy<LightningShadow>(LightningShadow::Template(), nullptr, spot);
    if (!currentShadow) return;
    const std::string category = attackBox->atkInfo ? attackBox->atkInfo->skillCategory : std::string();
    const std::string id = attackBox->atkInfo ? attackBox->atkInfo->skillID : std::string();
    currentShadow->Initialize(false, category, id, targetEntity->hurtBoxTransform.Get(), (center - spot).Normalized(),
                              static_cast<float>(curHitCount) * 0.1f, false, true);
}

void LightningComboProjectile::ResetProjectile() {
    // A spent fist returns here, so the sound and effect below are not repeated.
    if (IsSpent()) return;
    attackBox->entityCollisionEventHandlers.Remove(this, &LightningComboProjectile::OnTargetHit);
    // After a hit the ending belongs to OnTargetHit. If the target has since gone, the fist falls
    // through to an ordinary reset.
    if (targetHit && targetEntity) return;
    Projectile::ResetProjectile();
    Sounds::PlayAt("BallLightningEnd", Position());
    EmitEffect("LightningHitEffect", {5, Position()});
}
