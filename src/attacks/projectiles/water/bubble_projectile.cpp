/*
 * Moves a bubble by rigid body velocity rather than by steering it each frame. Start gives it one
 * push, FixedUpdate watches for the moment it has slowed to its floor speed, and collisions only
 * turn and animate it. ResetProjectile pops it, at once when small, while a large one first plays
 * a clip with markedForDestroy set to hold off further bounces and pops.
 */
#include "attacks/projectiles/water/bubble_projectile.h"

#include "attacks/projectiles/projectile.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* BubbleProjectile::Template() { return ::Template::Find("Projectiles/Bubble"); }

REGISTER_COMPONENT(BubbleProjectile);

void BubbleProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("minVelocity", minVelocity)("attack", attack);
}

void BubbleProjectile::Start() {
    Projectile::Start();
    rigidbody2D->SetVelocity(moveVector.Normalized() * moveSpeed);
    // The size is read once here, so isLarge has to be set before Start runs.
    if (!isLarge) return;
    anim->Play("IdleLarge");
    attack->SetLocalScale(attack->LocalScale() * 1.5f);
}

void BubbleProjectile::FixedUpdate() {
    Projectile::FixedUpdate();
    if (isMinVelocity || IsSpent()) return;
    const Vec2 velocity = rigidbody2D->Velocity();
    if (velocity.Length() >= minVelocity) return;
    // Happens once. A velocity of (0.6, 0.8) has length 1, below the default 1.5, and becomes
    // (0.9, 1.2); with drag then at zero, drag cannot slow it again.
    isMinVelocity = true;
    rigidbody2D->SetVelocity(velocity.Normalized() * minVelocity);
    rigidbody2D->SetDrag(0);
}

// It faces the wall that it touched, along the nearer axis.
void BubbleProjectile::OnCollisionEnter(const Collision& collision) {
    // Without the first test, a bounce would replace the large bubble's pop clip.
    if (markedForDestroy || IsSpent()) return;
    anim->Play(isLarge ? "BounceLarge" : "Bounce");
    // Points from the contact to the centre. For an offset of (-0.2, 0.6) the main axis is up, and
    // negating it turns the bubble down, towards the floor it touched.
    const Vec2 away = (Position() - collision.point).Normalized();
    Object().SetLocalRotation(Quat::FromAngle(Geometry::GetRotationAngle(-Geometry::GetPrimaryCardinalVec(away))));
    globalProjectileWallCollisionEvents(*this);
}

bool BubbleProjectile::OnReflect(Vec2 reflectedMoveVector, float damageModifier) {
    if (!Projectile::OnReflect(reflectedMoveVector, damageModifier)) return false;
    // The body carries the motion, so a reflection the base accepts must also be written to its
    // velocity.
    rigidbody2D->SetVelocity(reflectedMoveVector.Normalized() * moveSpeed);
    return true;
}

void BubbleProjectile::ResetProjectile() {
    if (markedForDestroy) return;
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
        drops->Emit({isLarge ? 3 : 6, Position(), WaterDropEmitter::LargeWaterExplosionOverride});
    Sounds::PlayAt("BubblePopAlt", Position());
    // The large bubble returns before the base reset so that its clip can be seen; the small one
    // leaves its pop to a separate effect and resets immediately.
    if (isLarge) {
        markedForDestroy = true;
        anim->Play("PopLarge");
        return;
    }
    EmitEffect("BubblePopEffect", {1, Position()});
    Projectile::ResetProjectile();
}
