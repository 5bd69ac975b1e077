/*
 * Charges a ball of lightning in the hand, lets it fly, and fastens it to the first target it
 * hits, where it spends its charges one by one. Update runs these stages in order, and
 * `releaseVarsSet` and `targetHit` tell which one it is in. An ultimate's hit also makes a ring of
 * secondary balls, which skip the charging, fly outward and turn back to the centre together.
 * `currentCharge` ties it together: it sets the damage on release, counts the strikes on the
 * target, and is worked out anew after a clash.
 */
#include "attacks/projectiles/lightning/ball_lightning.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* BallLightning::Template() { return ::Template::Find("Projectiles/BallLightning"); }

REGISTER_COMPONENT(BallLightning);

void BallLightning::Awake() {
    Projectile::Awake();
    if (projectileLight) spriteLight = projectileLight->Get<Light>();
    if (projectileSpriteRenderer) {
        spriteColor = projectileSpriteRenderer->color;
        // The ball starts out invisible and its colliders off; HandleChargeProgress fades it in
        // and SetReleaseVars turns the colliders on.
        spriteColor.a = 0;
        projectileSpriteRenderer->color = spriteColor;
    }
    circColliders = GetAllInChildren<CircleCollider>(Inactive::Include);
    EnableColliders(false);
}

void BallLightning::EnableColliders(bool status) const {
    for (const Ref<CircleCollider>& collider : circColliders) {
        if (collider) collider->SetEnabled(status);
    }
}

void BallLightning::Start() {
    Projectile::Start();
    // The damage of one charge. It is kept apart because `calculatedDamage` is multiplied on
    // release and worn down in clashes.
    baseDamage = std::max(calculatedDamage, 0);
    // Removing first keeps a single registration should Start run more than once.
    attackBox->entityCollisionEventHandlers.Remove(this, &BallLightning::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &BallLightning::OnTargetHit);
    if (isUltimate) attackBox->knockbackMultiplierOverride = 0;
    // The full multiplier is remembered here, because the one in the record is scaled with the
    // charge from now on.
    calcKBMultiplier = attackBox->atkInfo ? attackBox->atkInfo->knockbackMultiplier : 0;
    lightningEmitter = PlayEffect("LightningAuraEffect", {.emissionRate = 0,
                                                          .position = Position(),
                                                          .overrides = LightningAuraEffect::EffectBGOverride,
                                                          .followTransform = Object()});
}

void BallLightning::Update() {
    if (!isSecondary && !releaseVarsSet) {
        chargeProgress = LerpValue();
        HandleChargeProgress(chargeProgress);
        // Held, it neither flies nor runs out.
        if (!released) return;
        releaseVarsSet = true;
        SetReleaseVars();
        // Half charged it flies at 0.75 of its speed, fully charged at 1.25, and the added 0.25
        // keeps an uncharged ball moving.
        moveSpeed *= chargeProgress + 0.25f;
        if (lightningEmitter) {
            lightningEmitter->Stop();
            lightningEmitter->Play(
                {.emissionRate = 10, .overrides = LightningAuraEffect::EffectBGOverride, .followTransform = Object()});
        }
        PlayTrail(lstEmitter, Object(), moveVector, 20);
        return;
    }
    // Once fastened, the ball no longer reaches the base update; the hit timer alone decides here
    // when it ends.
    if (targetHit) {
        switch (TimerService::CheckInterval(hitStopwatchID, true)) {
            case StopwatchState::Done: return ResetProjectile();
            case StopwatchState::Ready:
                // The charge is spent even if the target is gone or dead; only the damage is left
                // out.
                --currentCharge;
                if (targetEntity && targetEntity->health && targetEntity->health->CurrentHealthValue() > 0 &&
                    attackBox->atkInfo)
                    targetEntity->health->TakeDamage(*attackBox->atkInfo, nullptr, false);
                return;
            case StopwatchState::Running: return;
        }
        return;
    }
    // Comes before the base update, so a ball that turns back has its new heading in the same
    // frame.
    if (isSecondary) HandleConverge();
    Projectile::Update();
}

// One value drives sprite, light, sparks and knockback. At 0.5 the light is at 1, and the emitter
// runs at 15 for a charging ball or 5 for a secondary. Only the emitter's rate is clamped.
void BallLightning::HandleChargeProgress(float givenValue) {
    if (projectileSpriteRenderer) {
        spriteColor.a = givenValue;
        projectileSpriteRenderer->color = spriteColor;
    }
    if (spriteLight) spriteLight->intensity = 2 * givenValue;
    const float v = Math::Clamp01(givenValue);
    if (lightningEmitter && lightningEmitter->effectEmitter)
        lightningEmitter->effectEmitter->rate = isSecondary ? 2 + 6 * v : 30 * v;
    if (!isUltimate && attackBox->atkInfo) attackBox->atkInfo->knockbackMultiplier = calcKBMultiplier * givenValue;
}

void BallLightning::SetReleaseVars() {
    EnableColliders(true);
    // With 4 damage a charge, three charges make 12. The level goes up only at exactly full
    // charge.
    calculatedDamage = baseDamage * currentCharge;
    if (currentCharge == maxCharge) attackBox->ChangeAttackInfoLevel(2);
}

void BallLightning::OnTargetHit(Entity* hitEntity) {
    // Only the first target counts; the ball stays with it until the end.
    if (targetHit || !hitEntity) return;
    targetEntity = hitEntity;
    // The flight stops here, because LateUpdate now places the ball on its target and a velocity
    // would pull against that.
    updateVelocity = false;
    targetHit = true;
    rigidbody2D->SetVelocity(Vec2::Zero);
    if (isUltimate) CreateSecondaryBallLightnings(hitEntity->hurtBoxTransform.Get());
    if (attackBox->atkInfo) {
        // The remaining strikes come from Update while the ball sits on the target, and should not
        // push it about.
        attackBox->atkInfo->knockbackMultiplier = 0;
        attackBox->knockbackOverwriteVector = {};
    }
    // The contact itself uses up one charge: with three, two are left, and the timer is given two
    // repeats.
    const int charges = currentCharge--;
    hitStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, charges - 1);
    // The later strikes call TakeDamage directly and need no contact.
    EnableColliders(false);
}

void BallLightning::LateUpdate() {
    // Runs after the frame's updates, so the ball follows where the target has got to. If the
    // target is lost, it stays where it is.
    if (targetEntity && targetEntity->hurtBoxTransform) rigidbody2D->MoveTo(targetEntity->HurtBoxPosition());
}

void BallLightning::CreateSecondaryBallLightnings(SceneObject* givenTrans) {
    const Vec2 centre = givenTrans ? givenTrans->Position() : Position();
    // One timer is shared by the whole ring, so the balls all turn back at the same moment.
    convergeStopwatchID = TimerService::Begin(convergeDelay);
    for (int i = 0; i < secondaryCount; ++i) {
        // The same vector serves as the ball's offset from the centre and as its heading, so the
        // ring spreads evenly outward.
        const Vec2 v = Geometry::GetCirclePositionVector(secondaryCount, i);
        const auto ball =
            CreateProjectile<BallLightning>(parentEntity.Get(), Template(), centre + v, {}, Object().Parent().Get());
        if (!ball) continue;
        ball->parentObject = parentObject;
        ball->isSecondary = true;
        ball->moveVector = v;
        if (attackBox->atkInfo)
            ball->attackBox->SetAttackInfo(attackBox->atkInfo->skillCategory, attackBox->atkInfo->skillID, 3, true);
        ball->moveSpeed = 12;
        ball->flyTime = 0.75f;
        ball->goThroughWalls = ball->ignoreProjectileCollisions = true;
        ball->convergePosition = centre;
        // Equal values make SetReleaseVars treat the ball as fully charged.
        ball->maxCharge = ball->currentCharge = maxCharge;
        ball->convergeStopwatchID = convergeStopwatchID;
        PlayTrail(ball->lstEmitter, ball->Object(), v, 16);
    }
}

void BallLightning::HandleConverge() {
    // The turn is made once; repeating it would aim the ball at the centre again after it had
    // passed through.
    if (secondaryPrimed) return;
    // The balls fade in on the way out with their colliders still off, so they strike only on the
    // way back.
    HandleChargeProgress(TimerService::GetTimePercentage(convergeStopwatchID));
    if (!TimerService::Check(convergeStopwatchID)) return;
    secondaryPrimed = true;
    // Aims at the centre stored when the ring was made, not at where the target is now.
    moveVector = (convergePosition - Position()).Normalized();
    SetReleaseVars();
}

void BallLightning::PlayTrail(Ref<ParticleEffect>& trail, SceneObject& follow, Vec2 direction, float rate) {
    trail = PoolManager::GetPoolItem<SectionedTrailEmitter>("LightningSectionedTrail");
    // The pool may have none to give; the reference is then null, which ResetProjectile allows
    // for.
    if (!trail) return;
    ParticleSystemOverride look;
    look.startRotation = Geometry::GetRotationVector(direction).z - 90;
    look.startLifetime = 0.12f;
    trail->Play({.emissionRate = rate, .position = follow.Position(), .overrides = look, .followTransform = follow});
    lstEmitter = trail;
}

void BallLightning::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    if (doCalculations) {
        // Both sides lose the other's damage as it was before the clash: 12 against 5 gives 7 and
        // -7. Without the saved value, the other would lose only the 7 already reduced. Passing
        // false below keeps it from subtracting a second time.
        const int own = calculatedDamage;
        calculatedDamage -= otherProjectile.calculatedDamage;
        otherProjectile.calculatedDamage -= own;
        otherProjectile.OnProjectileCollision(*attackBox->collider, *this, false);
    }
    if (calculatedDamage > minCollisionDiff) {
        // What is left is turned back into whole charges: 7 at 4 a charge is one. With a maximum
        // of three, the knockback falls to a third.
        currentCharge = baseDamage > 0 ? calculatedDamage / baseDamage : 0;
        otherProjectile.calculatedDamage = 0;
        if (attackBox->atkInfo)
            attackBox->atkInfo->knockbackMultiplier =
                calcKBMultiplier * static_cast<float>(currentCharge) / static_cast<float>(std::max(maxCharge, 1));
    } else {
        // Damage that only equals `minCollisionDiff` loses as well, and the ball then treats the
        // other as something it ran into. In an even clash both sides can end this way.
        currentCharge = calculatedDamage = 0;
        HandleCollision(other);
    }
    collidedProjectiles.push_back(&otherProjectile);
}

void BallLightning::ResetProjectile() {
    if (IsSpent()) return;
    attackBox->entityCollisionEventHandlers.Remove(this, &BallLightning::OnTargetHit);
    Projectile::ResetProjectile();
    if (lstEmitter) std::exchange(lstEmitter, nullptr)->Stop();
    if (lightningEmitter) std::exchange(lightningEmitter, nullptr)->Stop();
    // A ball that ended on its target has already struck; the closing sound and sparks are for one
    // that hit nobody.
    if (targetHit) return;
    Sounds::PlayAt("BallLightningEnd", Position());
    EmitEffect("LightningHitEffect", {5, Position()});
}
