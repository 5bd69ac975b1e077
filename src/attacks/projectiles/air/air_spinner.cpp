/*
 * One blade has two courses, chosen by isFinal in Start: a hidden one that strikes in a wide
 * circle, or one that Movement carries round parentTrans. Start reads isFinal, orbitRange and
 * initVector, so they must be set before it runs. FixedUpdate drives the orbit and the shared
 * sound until ResetProjectile sets resetCalled, after which it does neither.
 */
#include "attacks/projectiles/air/air_spinner.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* AirSpinner::Template() { return ::Template::Find("Projectiles/AirSpinner"); }

REGISTER_COMPONENT(AirSpinner);

void AirSpinner::Awake() {
    Projectile::Awake();
    movement = Get<Movement>();
    windEmitter = Find<ParticleSystem>("WindEmitter");
    blastEmitter = Find<ParticleSystem>("BlastEmitter");
}

void AirSpinner::Start() {
    if (isFinal) {
        if (projectileSpriteRenderer) projectileSpriteRenderer->SetEnabled(false);
        // Shortened before the base Start runs below; a flight time of 1 second becomes 0.4.
        flyTime *= 0.4f;
        if (const auto circle = attackBox->Get<CircleCollider>()) circle->SetRadius(2.75f);
        // The circle is widened first, so that the one frame the box is open covers the full 2.75
        // units.
        attackBox->EnableForOneFrame(false, false);
        ignoreProjectileCollisions = ignoreNegate = true;
        EmitEffect("AirSpinnerBurst", {2, Position()});
        Sounds::PlayAudioWithDistance("StandardHeavySwing", Position(), nullptr, Sounds::standardMaxDistance, -1, 1.4f);
    } else {
        if (windEmitter) windEmitter->Play();
        if (movement) {
            movement->orbitRadius = orbitRange;
            movement->InitOrbitAngle(initVector, true);
        }
    }
    Projectile::Start();
    // It never has a move vector of its own, so the base would not tell of its shot.
    projectileShootEvent(*this);
}

// Its velocity and spin are the orbit's, not the base's.
void AirSpinner::FixedUpdate() {
    if (isFinal || resetCalled) return;
    // Without a parentTrans the blade gets no orbit step, so whoever makes it must supply one.
    if (movement && parentTrans) movement->OrbitTarget(parentTrans->Position());
    spinAudio = Sounds::PlayIfNotPlaying("StandardSpin", spinAudio.Get(), &Object());
}

// It ends by its own removal; the base reset never runs.
void AirSpinner::ResetProjectile() {
    // The first call does all the work; repeat calls return at once, so the effects and the
    // removal happen a single time.
    if (std::exchange(resetCalled, true)) return;
    parentTrans = {};
    if (movement) movement->EndMovement();
    attackBox->Object().SetActive(false);
    if (windEmitter) windEmitter->Stop();
    if (!isFinal) {
        const Vec3 turn{0, 0, Random::Looks().Range(-30.0f, 30.0f)};
        EmitEffect("WindTwirlSmallEffect", {1, Position(), ParticleEffectOverrides::StartColorAlpha0p33, turn});
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(10, 0.1f, -1, -1, Position());
    }
    DestroyObject();
}
