/*
 * Flies as a dripping projectile until it strikes an entity that is not destructible, then becomes
 * a prison that follows its target and hurts it at intervals. Start prepares the two stronger
 * attack infos, OnTargetHit switches the state and starts the interval timer, and from then on
 * Update chooses between HoldPrisoner and Release. The knockback modifier is state kept on another
 * entity, so it has to be taken off again however the prison ends.
 */
#include "attacks/projectiles/water/aqua_prison.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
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

struct ParticleSystemOverride;

const ::Template* AquaPrisonProjectile::Template() { return ::Template::Find("Projectiles/AquaPrison"); }

REGISTER_COMPONENT(AquaPrisonProjectile);

namespace {

void EmitDrops(int count, Vec2 position, const ParticleSystemOverride& overrides = {}) {
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>()) drops->Emit({count, position, overrides});
}

}  // namespace

void AquaPrisonProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("hitCount", hitCount)("hitDelay", hitDelay)("waterDropInterval", waterDropInterval);
    // Bound by name for the template's clips, so the string has to stay in step with them.
    f.Method("SetRotationZero", this, &AquaPrisonProjectile::SetRotationZero);
}

void AquaPrisonProjectile::Start() {
    Projectile::Start();
    attackBox->entityCollisionEventHandlers.Add(this, &AquaPrisonProjectile::OnTargetHit);
    if (attackBox->atkInfo) {
        // These are copies, so the slow chance raised in OnTargetHit stays with this prison's
        // repeated hits and does not touch the attack box's own info. The last hit's copy does not
        // get it either.
        finalAtkInfo = Shared<AttackInfo>::Make(*attackBox->ChangeAttackInfoLevel(3));
        baseAtkInfo = Shared<AttackInfo>::Make(*attackBox->ChangeAttackInfoLevel(2));
        // The strike itself is the weakest hit.
        attackBox->ChangeAttackInfoLevel(1);
    }
    waterDropEffectTimer = TimerService::Begin(waterDropInterval);
    currentPosition = Position();
    PlayAtPitch("WaterArcBasic", currentPosition, 0.8f);
    EmitDrops(5, currentPosition + moveVector * 0.25f, WaterDropEmitter::MedWaterExplosionOverride);
    if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
        splash->EmitSingle({1, currentPosition + moveVector * 0.66f, {}, Geometry::GetRotationVector(moveVector)});
}

void AquaPrisonProjectile::Update() {
    if (IsSpent()) return;
    if (!targetHit) {
        if (TimerService::Check(waterDropEffectTimer)) {
            waterDropEffectTimer = TimerService::Begin(waterDropInterval);
            EmitDrops(2, Position() - moveVector * 0.25f);
        }
        // The base update runs only while nothing is caught; once targetHit is set, the branches
        // below decide alone how long the projectile lasts.
        return Projectile::Update();
    }
    // The prisoner can die or vanish between frames, so the reference, its health and the
    // remaining value are tested in that order before HoldPrisoner dereferences them.
    const bool held =
        !prisonDone && targetEntity && targetEntity->health && targetEntity->health->CurrentHealthValue() > 0;
    held ? HoldPrisoner() : Release();
}

void AquaPrisonProjectile::HandleCollision(Collider& other) {
    EmitDrops(5, Position() - moveVector);
    Projectile::HandleCollision(other);
}

void AquaPrisonProjectile::OnTargetHit(Entity* hitEntity) {
    // The first valid target wins. Destructibles leave targetHit unset, so hitting one does not
    // spend the prison.
    if (targetHit || !hitEntity || IsDestructible(*hitEntity)) return;
    targetEntity = hitEntity;
    targetHit = true;
    rigidbody2D->SetVelocity(Vec2::Zero);
    // From here damage comes from HoldPrisoner, so the attack box is switched off, and the wall
    // collider with it, as the prison is about to be moved to wherever its prisoner goes.
    attackBox->Object().SetActive(false);
    if (wallCollider) wallCollider->Object().SetActive(false);
    // This has to come before the timer starts, which reads both values. With the defaults a
    // player gets a delay of 0.5 instead of 1 and a count of 4 instead of 6, so the timer is given
    // 3 intervals rather than 5, the first strike having already landed.
    if (hitEntity->health && hitEntity->health->playerEntity) {
        hitDelay *= 0.5f;
        hitCount -= 2;
    }
    prisonStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, hitCount - 1);
    // What shrugs off hits is at least slowed by each of them.
    if (baseAtkInfo && hitEntity->health && hitEntity->health->IgnoreHurtState()) baseAtkInfo->slowChance = 1;
    updateVelocity = false;
    anim->Play("Grab", 0);
    if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
        splash->EmitSingle(
            {1, Position() + moveVector.Normalized() * 0.5f, {}, Geometry::GetRotationVector(-moveVector)});
    Sounds::PlayAudioWithDistance("AquaPrisonImpact", {}, &Object());
}

void AquaPrisonProjectile::HoldPrisoner() {
    rigidbody2D->MoveTo(targetEntity->HurtBoxPosition());
    Health& health = *targetEntity->health;
    health.ignoreKnockbackVarStat.AddMod(ignoreKnockbackMod);
    const StopwatchState state = TimerService::CheckInterval(prisonStopwatchID, true);
    // Done only sets the flag; the next Update then finds the prisoner no longer held and goes to
    // Release.
    if (state == StopwatchState::Done) {
        prisonDone = true;
        health.ignoreKnockbackVarStat.RemoveMod(ignoreKnockbackMod);
        return;
    }
    if (state != StopwatchState::Ready) return;
    // Its own hits may push the prisoner, and stun it afresh.
    targetEntity->ignorePrevHitStunDuration = true;
    // Lifted just for this hit, because with the modifier on the prisoner would ignore the hit's
    // knockback. It goes back on below if the prisoner is still there.
    health.ignoreKnockbackVarStat.RemoveMod(ignoreKnockbackMod);
    const bool last = TimerService::GetRemainingIntervals(prisonStopwatchID) <= 0;
    if (!last) Sounds::PlayAudioWithDistance("AquaPrisonLoop", {}, &Object());
    // Null when the attack box had no attack info in Start; the prison then still animates but
    // deals no damage.
    if (const Shared<AttackInfo>& hit = last ? finalAtkInfo : baseAtkInfo) {
        // A fresh copy for each hit keeps changes made to it while damage is dealt out of the next
        // one.
        AttackInfo copy = *hit;
        health.TakeDamage(copy);
    }
    anim->Play("Attack", 0);
    // The hit may have ended the prisoner.
    if (targetEntity && targetEntity->health) targetEntity->health->ignoreKnockbackVarStat.AddMod(ignoreKnockbackMod);
}

void AquaPrisonProjectile::Release() {
    // Called on each frame after the hold ends. The first call frees the prisoner and starts the
    // clip; later calls wait for that clip to finish before destroying the object.
    if (!std::exchange(releaseAnimPlayed, true)) {
        FreePrisoner();
        anim->Play("Release", 0);
        WaterDropEmitter::EmitCircle(Position(), 2, 18, 1.5f);
        return;
    }
    if (AnimPlayed(anim)) DestroyObject();
}

void AquaPrisonProjectile::FreePrisoner() {
    if (targetEntity && targetEntity->health)
        targetEntity->health->ignoreKnockbackVarStat.RemoveMod(ignoreKnockbackMod);
}

void AquaPrisonProjectile::ResetProjectile() {
    if (IsSpent()) return;
    // The explosion effect is for a flight that caught nothing; a prison that did has its ring of
    // drops from Release. The sound plays in both cases.
    if (!targetHit) EmitEffect("WaterExplosion", {1, Position()});
    Sounds::PlayAt("WaterExplode", Position());
    Projectile::ResetProjectile();
}

void AquaPrisonProjectile::OnDestroy() {
    Projectile::OnDestroy();
    // Covers destruction in the middle of a hold, where Release never ran and the prisoner would
    // otherwise keep the modifier.
    FreePrisoner();
}
