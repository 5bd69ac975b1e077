/*
 * A wall hit, a ricochet and a reset all burst the orb through CreateBurst, whose `burstCreated`
 * latch allows one burst for each leg of the flight. OnRicochet lifts the latch for the next leg;
 * ResetProjectile ends the last one and leaves the object to fade. The trail emitter comes from a
 * pool, so StopEmitter lets go of it on both reset and destruction.
 */
#include "attacks/projectiles/lightning/thunder_orb.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

class Collider;

const ::Template* ThunderOrbProjectile::Template() { return ::Template::Find("Projectiles/ThunderOrbProjectile"); }

REGISTER_COMPONENT(ThunderOrbProjectile);

void ThunderOrbProjectile::Start() {
    Projectile::Start();
    lstEmitter = PoolManager::GetPoolItem<SectionedTrailEmitter>("LightningSectionedTrail");
    if (lstEmitter) lstEmitter->Play({.emissionRate = 10, .followTransform = Object()});
    burstInfo = attackBox ? attackBox->GetAtkInfoAtLevel(burstLevel) : Shared<AttackInfo>();
    EmitEffect("LightningHitEffect", {10, Position(), LightningAuraEffect::SmallMedAuraOverride});
    Sounds::PlayAt("ThunderBounce", Position());
}

// Its strength in a clash is its burst's.
void ThunderOrbProjectile::UpdateCalculatedDamage(bool initDamageOverride) {
    // The base's figure stands when there is no record at `burstLevel`.
    Projectile::UpdateCalculatedDamage(initDamageOverride);
    if (!attackBox || !attackBox->atkInfo) return;
    if (const auto atLevel = attackBox->GetAtkInfoAtLevel(burstLevel)) calculatedDamage = atLevel->damage;
}

void ThunderOrbProjectile::CreateBurst(Vec2 point) {
    if (std::exchange(burstCreated, true)) return;
    const auto burst = LightningBurst::CreateBurst(point, burstInfo.get(), 1);
    burst->attack->knockbackOverwriteVector = moveVector;
    EmitEffect("LightningHitEffect", {10, point, LightningAuraEffect::SmallMedAuraOverride});
    Sounds::PlayAt("BoltRailBasic", point);
}

void ThunderOrbProjectile::OnRicochet() {
    CreateBurst(Position());
    // Cleared only after the call above: if a wall has already burst the orb on this leg, that
    // call adds nothing, yet the next hit can burst again.
    burstCreated = false;
    moveSpeed = ricochetMoveSpeed;
}

// It bursts on a wall rather than only stopping there.
void ThunderOrbProjectile::HandleWallCollision(Collider& other) {
    CreateBurst(Position());
    globalProjectileWallCollisionEvents(*this);
    if (ricochetCounter >= ricochetAmount) TimerService::Stop(flyStopwatchID);
    HandleCollision(other);
}

// It bursts and fades out by itself; the base reset never runs.
void ThunderOrbProjectile::ResetProjectile() {
    // The object lives on for a quarter of a second, in which Update can call this again; the
    // latch turns such calls away.
    if (std::exchange(destroyQueued, true)) return;
    DestroyObject(0.25f);
    // Must come before `moveVector` is zeroed, as the burst takes its knockback direction from it.
    CreateBurst(Position());
    moveSpeed = 0;
    rotation = false;
    moveVector = Vec2::Zero;
    if (anim) anim->Play("Explode", 0);
    StopEmitter();
}

void ThunderOrbProjectile::StopEmitter() {
    // Stopped only while it still follows this orb, as a pooled emitter may by then serve another
    // object.
    if (lstEmitter && lstEmitter->followTransform == &Object()) lstEmitter->Stop();
    lstEmitter = {};
}
