/*
 * Moves and ends three kinds of icy shot that share a snow trail, and a ball of ice that is held
 * first. The fan projectile starts the trail and breaks up at the end; the wing and the dagger
 * inherit that, and the wing adds a time of following its caster. The wing and the ball both wait
 * for a release call, but by different means: the wing has its movement and colliders switched
 * off, while the ball skips the base update.
 */
#include "attacks/projectiles/ice/ice_shots.h"

#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/motion/follow_transform.h"
#include "core/pools/pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* FrostFanProjectile::Template() { return ::Template::Find("Projectiles/FrostFanProjectile"); }
const ::Template* FrostWingProjectile::Template() { return ::Template::Find("Projectiles/FrostWingProjectile"); }
const ::Template* IceDaggerProjectile::Template() { return ::Template::Find("Projectiles/IceDagger"); }

REGISTER_COMPONENT(FrostFanProjectile);
REGISTER_COMPONENT(IceDaggerProjectile);
REGISTER_COMPONENT(FrostWingProjectile);

void FrostFanProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("snowRate", snowRate)("breakCount", breakCount);
}

void FrostFanProjectile::Start() {
    Projectile::Start();
    // The emitter is given the projectile's whole life, so a shot that ends early has to stop it
    // itself, as ResetProjectile does.
    snowEffect =
        PlayEffect("SnowEmitter", {.emissionRate = snowRate, .playTime = lifeTime, .followTransform = Object()});
    Sounds::PlayAt("IceFormQuick", Position());
}

void FrostFanProjectile::ResetProjectile() {
    EmitEffect("IcicleBreakEffect", {breakCount, Position()});
    Sounds::PlayAudioWithDistance("IceExplode", Position());
    // The pool may have handed the emitter on.
    if (snowEffect && snowEffect->followTransform == &Object()) snowEffect->Stop();
    Projectile::ResetProjectile();
}

// -- FrostWingProjectile

void FrostWingProjectile::Awake() {
    FrostFanProjectile::Awake();
    followTrans = Get<FollowTransform>();
}

void FrostWingProjectile::InitFollow(SceneObject* givenTrans, Vec2 givenOffset) {
    // Without the follow component there is nothing to attach, and the wing stays where it was
    // made.
    if (!followTrans) return;
    followTrans->followTransform = givenTrans;
    followTrans->followOffset = givenOffset;
    followTrans->SetEnabled(true);
}

// The template holds its velocity and both colliders off until now.
void FrostWingProjectile::Release() {
    // Only the first call counts; a second would start the timers over in mid-flight.
    if (std::exchange(released, true)) return;
    InitTimers();
    // Following ends before the velocity takes over, or both would move the wing.
    if (followTrans) followTrans->SetEnabled(false);
    updateVelocity = true;
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(true);
    if (wallCollider) wallCollider->SetEnabled(true);
}

// -- IceBall

REGISTER_COMPONENT(IceBall);

void IceBall::Bind(Fields& f) {
    Projectile::Bind(f);
    f("attackWhileForming", attackWhileForming);
}

void IceBall::Start() {
    Projectile::Start();
    // The collider is set either way, so the template's own setting does not matter here.
    attackBox->collider->SetEnabled(attackWhileForming);
    icicleFormEffect = PoolManager::GetPoolItem<IcicleFormEffect>();
    if (icicleFormEffect) icicleFormEffect->Play(10, -10, 0.3f, 3, &Object());
    // Stays false when the pool had no effect to give, and Update then has nothing to stop.
    particleEffectActive = icicleFormEffect != nullptr;
    impactAudioID = "IceShakeSingle";
    anim->Play("Form", 0);
    Sounds::PlayAudioWithDistance("WindHowlShort", Position());
}

void IceBall::Update() {
    if (!released) {
        if (particleEffectActive && AnimPlayed(anim, formEffectTime)) StopFormEffect();
        // While held, the ball renews its time and skips the base update. One flagged for reset
        // goes on to the base instead, so it can end without being released.
        if (!flagForReset) return RefreshFlightTime();
    }
    Projectile::Update();
}

// Turns the hit box on even if it was off while forming, and stops the crystals in case the clip
// had not got far enough for Update to do so.
void IceBall::ReleaseIceBall(Vec2 moveVec) {
    Sounds::PlayAt("Shimmer", Position());
    released = true;
    attackBox->collider->SetEnabled(true);
    moveVector = moveVec;
    anim->Play("Idle");
    StopFormEffect();
}

void IceBall::CallOnDisable() { StopFormEffect(); }

// Update, the release and the disabling may all call this; the first takes the reference, and
// later calls find it null.
void IceBall::StopFormEffect() {
    particleEffectActive = false;
    // The pool may have handed the effect on.
    if (const Ref<IcicleFormEffect> crystals = std::exchange(icicleFormEffect, nullptr)) crystals->Stop();
}
