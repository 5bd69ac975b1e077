/*
 * Runs a fireball's hops as a chain of throws. Start makes the first throw, and each landing leads
 * back to ThrowToNextPosition, through the ThrownItem's event or through FixedUpdate, to throw
 * again or end the flight. Hits arrive through a separate hit box that Awake creates and
 * ResetProjectile takes back. attackStarted tells the first throw from the landings, and the
 * IsSpent checks keep late callbacks from acting on a finished ball.
 */
#include "attacks/projectiles/fire/fire_bounce.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "core/motion/fall.h"
#include "core/motion/follow_transform.h"
#include "core/spawning.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* FireBounce::Template() { return ::Template::Find("Projectiles/FireBounce"); }

REGISTER_COMPONENT(FireBounce);

void FireBounce::Bind(Fields& f) {
    Projectile::Bind(f);
    f("bounceRange", bounceRange)("bounceCount", bounceCount)("bouncePartSys", bouncePartSys);
}

void FireBounce::Awake() {
    Projectile::Awake();
    throwScript = Get<ThrownItem>();
    if (const auto detector = Find<ProjectileWallDetector>("ProjectileSprite/WallDetector"))
        detector->parentProjectile = this;
    attackTrans = Find("AttackTrans");

    // Its hit box hangs outside it, so that the spinning and hopping sprite never carries it off the floor.
    attackBox = Spawning::MakeCopy<Attack>(Attack::CircleTemplate(), Object().Parent().Get(), attackTrans->Position());
    attackCol = attackBox->Get<CircleCollider>();
    attackCol->SetRadius(attackRadius);
    attackBox->Object().Add<FollowTransform>()->followTransform = attackTrans;
    // Removing before adding leaves a single subscription, so that one hit is not handled twice.
    attackBox->attackCollisionEventHandlers.Remove(this, &FireBounce::OnTargetHit);
    attackBox->attackCollisionEventHandlers.Add(this, &FireBounce::OnTargetHit);

    fall = Get<Fall>();
    if (fall) fall->fallCol = attackCol;
}

void FireBounce::Start() {
    throwScript->spriteRenderer = projectileSpriteRenderer;
    throwScript->spriteTrans = projectileSprite;
    Sounds::PlayAudioWithDistance("FireArcEnd", Position(), nullptr, Sounds::standardMaxDistance, 0.2f,
                                  Sounds::StandardPitchRange());
    // It rolls the way it goes.
    if (moveVector.x > 0) rotationsPerSecond = -rotationsPerSecond;
    Projectile::Start();
    ThrowToNextPosition();
    throwScript->onLandingEventHandlers.Remove(this, &FireBounce::ThrowToNextPosition);
    throwScript->onLandingEventHandlers.Add(this, &FireBounce::ThrowToNextPosition);
}

void FireBounce::ThrowToNextPosition() {
    if (IsSpent()) return;
    if (attackStarted) {
        // The pit is checked first, so a landing over one makes no smoke, uses up no hop and
        // starts no new throw.
        if (fall && fall->CheckOnPit()) return ResetProjectile();
        CreateBurnEffect();
        EmitEffect("SmokeEmitter", {4, Position(), SmokeEmitter::SmokeSmallOverride, {}, 0.15f});
        if (bouncePartSys) bouncePartSys->Play();
        // This counts landings, not throws: from 4, the first three landings leave 3, 2 and 1 and
        // throw again, and the fourth ends the flight. With a unit move vector and a range of 4
        // that makes 16 units in all. A count of zero or less ends at the first landing.
        if (bounceCount-- <= 1) return ResetProjectile();
        PlayAtPitch("FireArrowStart", Position(), 0.85f, 0.9f);
    } else {
        // The first hop leaves from the hand; the others from where it last came down.
        throwScript->spriteStartPosition = {0, firstHopHeight};
    }
    throwScript->landedHeight = landedHeight;
    throwScript->ThrowToTargetVector(GetNextBouncePosition());
    attackStarted = true;
}

void FireBounce::FixedUpdate() {
    Projectile::FixedUpdate();
    // A completed throw is taken as a landing here too, so the ball does not lie idle if the event
    // has not led to a new throw. This relies on a new throw clearing throwComplete; otherwise one
    // landing would be counted in step after step.
    if (!IsSpent() && attackStarted && throwScript->throwComplete) ThrowToNextPosition();
}

void FireBounce::OnTargetHit(Collider& /*other*/) {
    if (IsSpent()) return;
    // An empowered hit costs no hop, as bounceCount only drops at landings.
    if (isEmpowered) return CreateFireEffect();
    ResetProjectile();
}

void FireBounce::HandleWallCollision(Collider& other) {
    if (IsSpent()) return;
    // Read before the reset, so that the spark shows where the sprite met the wall, which may be
    // well above the floor position.
    const Vec2 at = SpritePosition();
    EmitHitSpark(HitSparkType::Small, at, at);
    ResetProjectile();
    HandleCollision(other);
}

// Foes, walls, pits and the last landing all end the ball here, and the check lets only the first
// of them through. A scorch mark needs more than 85 percent of the hop to be done: a ball stopped
// at half way bursts without marking the floor.
void FireBounce::ResetProjectile() {
    if (IsSpent()) return;
    CreateFireEffect();
    // Nothing is left to scorch over a pit.
    if (throwScript->PercentComplete() > 0.85f && !(fall && fall->CheckOnPit())) CreateBurnEffect();
    Sounds::PlayAudioWithDistance("ImpactFire", Position());
    if (attackBox) {
        // Back under this object, the hit box goes when the object goes, and OnDestroy reads this
        // parent to see that it has nothing more to destroy.
        attackBox->Object().SetParent(&Object());
        attackBox->Object().SetActive(false);
    }
    EmitEffect("SmokeEmitter", {3, Position() + Vec2(0, 1), SmokeEmitter::SmokeSmallOverride, {}, 0.15f});
    Projectile::ResetProjectile();
    throwScript->onLandingEventHandlers.Remove(this, &FireBounce::ThrowToNextPosition);
    // The member is cleared as the particles are given away, so later code finds null and not a
    // system that the ball no longer owns.
    LeaveToFade(std::exchange(bouncePartSys, nullptr));
}

// A hit box that was never taken back, as when the scene ends under it, goes with it.
void FireBounce::OnDestroy() {
    Projectile::OnDestroy();
    if (attackBox && attackBox->Object().Parent().Get() != &Object()) attackBox->DestroyObject();
}

void FireBounce::CreateFireEffect() const { FireExplosion::SpawnExplosion(SpritePosition()); }

// The mark goes at the object's own position, while the fire burst goes at the sprite, which may
// be in mid hop.
void FireBounce::CreateBurnEffect() const {
    EmitEffect("BurnMarkMedEmitter", {1, Position(), ParticleEffectOverrides::StartLifeTimeOne});
}

Vec2 FireBounce::SpritePosition() const { return projectileSprite ? projectileSprite->Position() : Position(); }
