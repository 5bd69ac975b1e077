/*
 * Circles a sword around `trackTrans` and counts its hits until it shatters. Update sets its
 * place, rotation and knockback from the line between the two, and IncrementHitCounter ends it
 * through ResetProjectile. For an empowered sword the first reset is turned into a short flight
 * outward, and only the next one ends it.
 */
#include "attacks/projectiles/ice/sword_storm.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* SwordStorm::Template() { return ::Template::Find("Projectiles/SwordStorm"); }

REGISTER_COMPONENT(SwordStorm);

void SwordStorm::Awake() {
    Projectile::Awake();
    movement = Get<Movement>();
    attackBox->attackCollisionEventHandlers.Add(this, &SwordStorm::IncrementHitCounter);
}

void SwordStorm::Start() {
    Projectile::Start();
    snowEffect = PlayEffect("SnowEmitter", {.emissionRate = 2, .playTime = lifeTime, .followTransform = Object()});
    // A unit offset away from the sword's own up direction: unrotated and unscaled, it is (0, -1).
    if (snowEffect) snowEffect->followOffset = (Position() - Object().ToWorld({0, 1.5f})).Normalized();
}

void SwordStorm::Update() {
    Projectile::Update();
    // The base update may just have ended the sword or flung it, so this is checked after it.
    if (IsSpent() || isReleased || !trackTrans) return;
    movement->OrbitTarget(trackTrans->Position(), true);
    // Points from the centre to the sword: 2 to the right of it gives (1, 0). Blade and knockback
    // both face that way, and an empowered sword is later flung along it.
    pointingVector = (Position() - trackTrans->Position()).Normalized();
    Object().SetRotation(Geometry::GetRotationQuaternion(pointingVector));
    attackBox->knockbackOverwriteVector = pointingVector;
    // The source is shared, so whichever sword finds it silent starts the hum and carries it.
    if (swordAudioSource && swordAudioSource->IsPlaying()) return;
    swordAudioSource = Sounds::PlayAudioWithDistance("SwordStorm", {}, &Object());
}

void SwordStorm::IncrementHitCounter(Collider&) {
    if (++hitCount >= maxHitCount) ResetProjectile();
}

void SwordStorm::ResetProjectile() {
    if (IsSpent()) return;
    // Removed before the fling as well, so hits during the flight outward are no longer counted.
    attackBox->attackCollisionEventHandlers.Remove(this, &SwordStorm::IncrementHitCounter);
    if (isEmpowered && !std::exchange(isReleased, true)) {
        // Flung outward, through nothing but walls.
        flyTime = 0.25f;
        RefreshFlightTime();
        // At 32 for 0.25 seconds it covers about 8 units, unless something ends it sooner.
        moveSpeed = 32;
        moveVector = pointingVector;
        goThroughWalls = false;
        if (wallCollider) wallCollider->SetEnabled(true);
        ignoreReflect = ignoreNegate = ignoreProjectileCollisions = false;
        if (snowEffect)
            snowEffect->Play({.emissionRate = 25, .overrides = ParticleEffectOverrides::RadiusOne, .playTime = 0.25f});
        return;
    }
    StopSnow();
    Projectile::ResetProjectile();
    EmitEffect("IcicleBreakEffect", {10, Position()});
    Sounds::PlayAt("Shatter", Position());
    // This silences the hum for all swords; another one still circling starts it again in its next
    // Update.
    if (const Ref<AudioSource> hum = std::exchange(swordAudioSource, nullptr); hum && hum->IsPlaying()) hum->Stop();
}

void SwordStorm::StopSnow() {
    // The pool may have handed the emitter on.
    if (const Ref<ParticleEffect> snow = std::exchange(snowEffect, nullptr); snow && snow->followTransform == &Object())
        snow->Stop();
}
