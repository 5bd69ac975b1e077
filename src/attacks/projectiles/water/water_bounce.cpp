/*
 * Lets the physics body carry the ball and steps in only at contacts. Wall contacts arrive twice
 * over: OnCollisionEnter shows the splash, while HandleWallCollision counts the bounce. Foes come
 * through HandleCollision, which picks a new direction and writes it to the body. Walls and foes
 * share one ricochetCounter, and reaching ricochetAmount stops the flight timer.
 */
#include "attacks/projectiles/water/water_bounce.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* WaterBounceProjectile::Template() { return ::Template::Find("Projectiles/WaterBounce"); }

REGISTER_COMPONENT(WaterBounceProjectile);

void WaterBounceProjectile::Start() {
    Projectile::Start();
    // The body gets its speed here once. Later turns must set its velocity too, since a change of
    // moveVector alone doesn't steer it.
    rigidbody2D->SetVelocity(moveVector * moveSpeed);
    Object().SetAngle(90.0f * static_cast<float>(Random::Looks().Range(0, 4)));
}

void WaterBounceProjectile::LateUpdate() {
    // Walls turn the body without touching moveVector, so the knockback is taken from the real
    // velocity.
    if (!IsSpent()) attackBox->knockbackOverwriteVector = rigidbody2D->Velocity().Normalized();
}

void WaterBounceProjectile::OnCollisionEnter(const Collision& collision) {
    if (IsSpent()) return;
    impactPoint = collision.point;
    const Vec2 toWall = (impactPoint - Position()).Normalized();
    const Vec2 along = rigidbody2D->Velocity().Normalized();
    if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
        splash->EmitSingle({1, impactPoint - along * 0.25f, {}, Geometry::GetRotationVector(-toWall)});
    anim->Play("Bounce", 0);
    Sounds::PlayAudioWithDistance("ImpactWater", impactPoint);
    Object().SetRotation(Geometry::GetRotationQuaternion(-toWall));
}

void WaterBounceProjectile::HandleWallCollision(Collider&) {
    EmitHitSpark(HitSparkType::Small, Position(), Position());
    globalProjectileWallCollisionEvents(*this);
    CountBounce();
}

void WaterBounceProjectile::CountBounce() {
    // Counted before the test: with a ricochetAmount of 3, the third contact stops the timer.
    if (++ricochetCounter >= ricochetAmount) TimerService::Stop(flyStopwatchID);
}

void WaterBounceProjectile::HandleCollision(Collider& other) {
    const Ref<SceneObject> struck = other.Object().Parent();
    // A collider whose object has no parent doesn't count as a foe, and neither does the ball's
    // own holder.
    if (!struck || IsParentObject(other.Object())) return;
    if (!impactAudioID.empty()) Sounds::PlayAudioWithDistance(impactAudioID, Position());
    if (calculatedDamage == 0) flagForReset = true;
    // The last strike returns here, so it neither seeks a next target nor turns the ball.
    if (++ricochetCounter >= ricochetAmount) return TimerService::Stop(flyStopwatchID);
    // Listed before the search, or the nearest target would be the foe just struck.
    TargetsHitList().push_back(struck);
    const TargetFilter unhitInSight{
        .excludeList = &TargetsHitList(), .requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst};
    const TargetInfo next =
        targetGroup ? Entity::GetClosestTarget(*targetGroup, Position(), ricochetRadius, unhitInSight) : TargetInfo();
    if (next) {
        moveVector = (next.hurtBoxPosition - Position()).Normalized();
    } else {
        // Off the one it struck, as off a wall.
        TargetsHitList().clear();
        moveVector =
            Reflect(rigidbody2D->Velocity().Normalized(), (Position() - struck->Position()).Normalized()).Normalized();
    }
    rigidbody2D->SetVelocity(moveVector * moveSpeed);
}

bool WaterBounceProjectile::OnReflect(Vec2 reflectedMoveVector, float damageModifier) {
    if (!Projectile::OnReflect(reflectedMoveVector, damageModifier)) return false;
    rigidbody2D->SetVelocity(reflectedMoveVector * moveSpeed);
    return true;
}

void WaterBounceProjectile::DisableAllColliders() {
    // Inactive children are included, so none of them brings a live collider back when it is
    // switched on.
    for (const Ref<Collider>& collider : GetAllInChildren<Collider>(Inactive::Include)) collider->SetEnabled(false);
}

void WaterBounceProjectile::ResetProjectile() {
    // A second call must not splash and sound again.
    if (IsSpent()) return;
    EmitEffect("WaterExplosion", {1, Position()});
    Sounds::PlayAudioWithDistance("WaterExplode", Position());
    Projectile::ResetProjectile();
}
