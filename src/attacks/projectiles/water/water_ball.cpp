/*
 * Runs a projectile through three phases: held and charging, in flight, and pulsing after its
 * first contact. Update applies the charge and, on release, fixes the values for flight; the first
 * contact with a target or wall starts the timer that FixedUpdate reads to pulse and finally
 * reset. currentCharge sets the strength while held and then counts down the pulses, while
 * chargeProgress remembers how full the ball was. Bursts take their damage from the attack box's
 * current info.
 */
#include "attacks/projectiles/water/water_ball.h"

#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/charge_clash.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

const ::Template* WaterBallProjectile::Template() { return ::Template::Find("Projectiles/WaterBall"); }

REGISTER_COMPONENT(WaterBallProjectile);

void WaterBallProjectile::Awake() {
    Projectile::Awake();
    // Inactive children are included so that none is left enabled while the ball is still held.
    circCols = GetAllInChildren<CircleCollider>(Inactive::Include);
    EnableColliders(false);
    Hide();
}

void WaterBallProjectile::EnableColliders(bool status) const {
    for (const Ref<CircleCollider>& collider : circCols) {
        if (collider) collider->SetEnabled(status);
    }
}

void WaterBallProjectile::InitParticleSystem() { partSys = Find<ParticleSystem>("WaterEmitter"); }

void WaterBallProjectile::Start() {
    Projectile::Start();
    InitParticleSystem();
    // Kept as the damage of one charge, because SetReleaseVars overwrites calculatedDamage with
    // the total.
    baseDamage = std::max(calculatedDamage, 0);
    attackBox->entityCollisionEventHandlers.Add(this, &WaterBallProjectile::OnTargetHit);
    attackCollider = attackBox->collider.As<CircleCollider>();
}

void WaterBallProjectile::Update() {
    if (!releaseVarsSet) {
        // Also runs on the frame of release, before SetReleaseVars, so a charge added just then
        // still counts. It stops once full charge has been applied.
        if (!chargeCompleted) ApplyCharge();
        // Held, its timers do not run out.
        if (!released) return;
        SetReleaseVars();
    }
    Projectile::Update();
}

// It grows, quickens and pushes harder with each charge.
void WaterBallProjectile::ApplyCharge() {
    chargeProgress = LerpValue();
    // chargeProgress itself can pass 1 if the count exceeds maxCharge; the clamped value keeps
    // size and speed within their ranges. At 5 charges of 10, speed is 20, knockback 22.5 and the
    // attack radius 0.875.
    const float c = Math::Clamp01(chargeProgress);
    const Vec3 spriteScale = Lerp(spriteMin, spriteMax, c);
    projectileSprite->SetLocalScale(spriteScale);
    anim->SetSpeed(0.5f + 1.5f * c);
    moveSpeed = 15 + 10 * c;
    attackBox->knockbackMultiplierOverride = 15 + 15 * c;
    if (attackCollider) attackCollider->SetRadius(0.5f + 0.75f * c);
    if (partSys) {
        partSys->rate = spriteScale.x * 100;
        partSys->shape.radius = 0.5f + 0.75f * c;
    }
    chargeCompleted = chargeProgress >= 1;
    // Awake hid the ball, so it first appears here, already at the size of its charge.
    if (!projectileSpriteRenderer->Enabled()) Show();
}

void WaterBallProjectile::SetReleaseVars() {
    // Saved because bursts push along the direction of release, whatever moveVector becomes later.
    releaseVector = moveVector;
    releaseVarsSet = true;
    if (isUltimate) {
        anim->Play("IdleLarge", 0);
        projectileSprite->SetLocalScale(GameNumbers::ScaleVec0p5);
        Object().SetLocalScale(Object().LocalScale() * 1.25f);
        blastRotation = Geometry::GetRotationQuaternion(-releaseVector);
        slowDownMultiplier = 0.25f;
    }
    // Off since Awake, so a ball in hand cannot strike with these colliders.
    EnableColliders(true);
    // With a base of 12 and 7 charges this gives 84. It has to be read before contact starts
    // spending charges.
    calculatedDamage = baseDamage * currentCharge;
}

void WaterBallProjectile::OnTargetHit(Entity* entity) {
    // Only the first contact starts the pulses. It spends one charge itself: a ball with 4 left
    // drops to 3 and asks for 3 intervals.
    if (!std::exchange(targetHit, true)) {
        --currentCharge;
        hitStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, currentCharge);
        if (isUltimate) {
            // The ultimate deals its damage through bursts, so its own attack box stays shut from
            // here on.
            attackBox->Object().SetActive(false);
            CreateWaterBurst(Position(), 3.5f);
        }
    }
    // Everything below is the slowing, which applies to each heavy target struck, not just the
    // first. A null entity comes from the wall, where the ball has already been halted.
    if (hitWall || !entity || IsDestructible(*entity) || !entity->health) return;
    const bool heavy = entity->health->ignoreGrab || entity->health->IgnoreKnockback();
    if (!heavy || moveSpeed <= 0.5f) return;
    // An ordinary ball at speed 25 falls to 12.5, the ultimate to 6.25. Knockback shrinks by the
    // same factor, and the test above stops this at a speed of 0.5 or less.
    moveSpeed *= slowDownMultiplier;
    if (attackBox->atkInfo) attackBox->atkInfo->knockbackMultiplier *= slowDownMultiplier;
    attackBox->knockbackMultiplierOverride *= slowDownMultiplier;
}

void WaterBallProjectile::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!targetHit || IsSpent()) return;
    const StopwatchState state = TimerService::CheckInterval(hitStopwatchID, true);
    if (state == StopwatchState::Done) return ResetProjectile();
    // Shuts the box that the last pulse opened, so an ordinary ball strikes in short beats rather
    // than continuously.
    if (state == StopwatchState::Running) return attackBox->Object().SetActive(false);
    Pulse();
}

void WaterBallProjectile::Pulse() {
    --currentCharge;
    if (isUltimate) {
        CreateWaterBurst(Position(), 2.5f);
    } else {
        attackBox->Object().SetActive(true);
    }
    if (!hitWall) return;
    Sounds::PlayAt("ImpactWater", Position());
    EmitHitSpark(HitSparkType::Small, Position(), Position());
}

void WaterBallProjectile::HandleWallCollision(Collider&) {
    if (hitWall) return;
    hitWall = true;
    HaltAtWall(*this);
    // A wall counts as first contact: the null target starts the pulses and spends a charge
    // without anything being struck.
    OnTargetHit(nullptr);
    globalProjectileWallCollisionEvents(*this);
}

void WaterBallProjectile::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    SettleChargedClash(*this, *attackBox->collider, other, otherProjectile, doCalculations, currentCharge, baseDamage);
}

void WaterBallProjectile::ResetProjectile() {
    if (IsSpent()) return;
    attackBox->entityCollisionEventHandlers.Remove(this, &WaterBallProjectile::OnTargetHit);
    // Read before the next line hands the emitter away and leaves partSys null. Without an emitter
    // the ring falls back to a radius of 1.
    const float ringRadius = partSys ? partSys->shape.radius : 1;
    LeaveToFade(std::exchange(partSys, nullptr));
    WaterDropEmitter::EmitCircle(Position(), 2, 18, ringRadius);
    PlayAtPitch("WaterArcBasic", Position(), 0.85f, 0.95f);
    // Uses chargeProgress because the pulses have run currentCharge down by now. A ball dropped
    // before release, or loosed short of full, ends without the blast.
    const bool blast = released && !disableBlast && chargeProgress >= 1;
    Projectile::ResetProjectile();
    if (blast) Blast();
}

void WaterBallProjectile::Blast() {
    attackBox->Object().SetActive(false);
    // Must come before the bursts, as each copies the attack box's info at the moment it is made.
    attackBox->ChangeAttackInfoLevel(isUltimate ? 4 : 3);
    blastRotation = Quat::Identity;
    if (!isUltimate) return CreateWaterBurst(Position(), 3.5f);
    // Three bursts placed round the end point, with the circle turned to the direction of release.
    for (int i = 0; i < 3; ++i)
        CreateWaterBurst(Position() + Geometry::GetRotatedCircleVector(3, i, releaseVector), 3.5f);
}

void WaterBallProjectile::CreateWaterBurst(Vec2 point, float radius) {
    // The damage circle, the effect and the sound share this point, so the random offset cannot
    // separate them.
    const Vec2 at = point + moveVector + draws(attackBox).InsideUnitCircle() * 0.25f;
    if (attackBox->atkInfo) {
        const auto circle = Spawning::MakeCopy<Attack>(Attack::CircleTemplate(), nullptr, at);
        circle->SetAttackInfo(*attackBox->atkInfo);
        circle->knockbackOverwriteVector = releaseVector;
        // The scale is a diameter: a radius of 3.5 gives 7.
        circle->Object().SetLocalScale(Vec2::One * 2 * radius);
        circle->DestroyObject(0.125f);
    }
    PlayAnimEffect("WaterBombExplosion", at,
                   {.givenScale = radius * 0.25f, .localEulerAngles = Vec3{0, 0, blastRotation.Angle()}});
    if (isUltimate) {
        Sounds::PlayAudioWithDistance("DelugeBomb", at, nullptr, Sounds::standardMaxDistance, 0.2f,
                                      Random::Looks().Range(0.9f, 1.1f));
    } else {
        Sounds::PlayAt("DelugeBomb", at);
    }
}
