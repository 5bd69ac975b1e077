/*
 * Forms a hammer of rock, lets it pulse once it is thrown and ends it in a burst of earth. Until
 * InitThrow is called FixedUpdate does nothing beyond the base's step; from then on it toggles the
 * attack collider by the pulse timer until the count is used up. ResetProjectile closes the attack
 * and sets off the burst, the sound and the camera shake once, guarded by `burst`.
 */
#include "attacks/projectiles/earth/earth_hammer.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* EarthHammer::Template() { return ::Template::Find("AreaEffects/EarthHammer"); }

REGISTER_COMPONENT(EarthHammer);

void EarthHammer::Bind(Fields& f) {
    Projectile::Bind(f);
    f("atkCount", atkCount)("atkInterval", atkInterval)("burstAtkLevel", burstAtkLevel);
}

void EarthHammer::Awake() {
    Projectile::Awake();
    if (attackBox) attackCollider = attackBox->Get<Collider>();
    trailSprite = Find<SpriteRenderer>("HammerTrail");
    ToggleTrail(false);
}

void EarthHammer::Start() {
    Projectile::Start();
    // Both effects follow the wall collider's object if there is one, otherwise the hammer itself;
    // ResetProjectile places the burst by the same collider.
    const Ref<SceneObject> follow =
        wallCollider ? Ref<SceneObject>(&wallCollider->Object()) : Ref<SceneObject>(&Object());
    rockFormEmitter = PoolManager::GetPoolItem<ParticleEffect>("RockFormEffect");
    if (rockFormEmitter) {
        rockFormEmitter->reqFollowTrans = true;
        rockFormEmitter->Play({.emissionRate = 140,
                               .position = follow->Position(),
                               .overrides = FormEffectSettings,
                               .playTime = 0.1f,
                               .followTransform = follow});
    }
    // Kept in a member because it plays for up to 2 s and ResetProjectile must be able to stop it
    // when the hammer ends sooner.
    rockDebrisEffect = PoolManager::GetPoolItem<RockDebrisEmitter>();
    if (rockDebrisEffect) {
        rockDebrisEffect->reqFollowTrans = true;
        rockDebrisEffect->PlaySingle({.emissionRate = 1,
                                      .position = follow->Position(),
                                      .overrides = DebrisEffectSettings,
                                      .playTime = 2,
                                      .followTransform = follow});
    }
    Sounds::PlayAudioWithDistance("RockForm", Position());
}

// Arms the hammer: the pulses are timed from this call, not from Start, and `level` replaces the
// bound burst level that ResetProjectile reads.
void EarthHammer::InitThrow(int level) {
    atkStarted = true;
    updateVelocity = true;
    atkStopwatchID = TimerService::Begin(0, true, atkInterval, atkCount);
    if (wallCollider) wallCollider->SetEnabled(true);
    burstAtkLevel = level;
    Sounds::PlayAt("ThrowBoulder", Position());
}

void EarthHammer::ToggleAttack(bool on) const {
    if (attackCollider) attackCollider->SetEnabled(on);
}

void EarthHammer::ToggleTrail(bool on) {
    trailEnabled = on;
    if (trailSprite) trailSprite->Object().SetActive(on);
}

void EarthHammer::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!atkStarted || atkCompleted || IsSpent()) return;
    const StopwatchState state = TimerService::CheckInterval(atkStopwatchID);
    if (state == StopwatchState::Done) {
        atkCompleted = true;
        // The end of the pulses does not reset the hammer here; it stops the flight timer and
        // leaves the collider as the last step set it.
        TimerService::Stop(flyStopwatchID);
        return;
    }
    // Off for the one step in which a pulse falls due and on in the others, so that whatever stays
    // in reach can be struck again.
    ToggleAttack(state != StopwatchState::Ready);
}

void EarthHammer::ResetProjectile() {
    // Set on every call, so FixedUpdate no longer touches the collider once an end has been asked
    // for.
    atkCompleted = true;
    if (!std::exchange(burst, true)) {
        // Without a wall collider the burst lies one move vector ahead: at (3, 2) and heading (1,
        // 0), it is raised at (4, 2).
        const Vec2 at = wallCollider ? wallCollider->Object().Position() : Position() + moveVector;
        if (attackBox) {
            // The burst takes its values from the level given at the throw and pushes along the
            // hammer's heading; without an attack box there is none, though sound and shake still
            // follow.
            if (const auto blast = EarthBurst::CreateBurst(at, attackBox->GetAtkInfoAtLevel(burstAtkLevel).get(), 2.5f))
                blast->attack->knockbackOverwriteVector = moveVector;
        }
        if (rockDebrisEffect) rockDebrisEffect->Stop();
        Sounds::PlayAudioWithDistance("EarthExplosion", Position(), nullptr, 24, 0.35f);
        ShakeCamera(0.4f);
    }
    // Outside the guard, so the base's reset runs on repeated calls too.
    Projectile::ResetProjectile();
}
