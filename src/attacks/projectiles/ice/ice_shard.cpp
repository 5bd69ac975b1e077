/*
 * Holds an ice shard in place until its owner aims and looses it. Form begins the holding, both
 * from Start and from RecycleProjectile, and Update keeps renewing the flight time until
 * `released` is set. Aiming runs as a routine, since it may wait for a flash, and `destroyCalled`
 * calls it off if the shard is broken meanwhile.
 */
#include "attacks/projectiles/ice/ice_shard.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "services/start/loading_screen.h"

const ::Template* IceShard::Template() { return ::Template::Find("Projectiles/IceShard"); }
const ::Template* IceShard::ArrowTemplate() { return ::Template::Find("Projectiles/IceArrow"); }

REGISTER_COMPONENT(IceShard);

namespace {

// A level's shards form behind the loading screen; they make no sound there.
void PlayUnlessLoading(std::string_view sound, Vec2 position) {
    if (!LoadingScreen::loading) Sounds::PlayAt(sound, position);
}

}  // namespace

void IceShard::Bind(Fields& f) {
    Projectile::Bind(f);
    f("attackWhileSpinning", attackWhileSpinning)("releaseWhileSpinning", releaseWhileSpinning);
    f("playFormSound", playFormSound)("playFormEffect", playFormEffect)("flashDuration", flashDuration);
    // Bound by name so that clips can call it; the string has to stay the one they use.
    f.Method("DestroyIceShard", this, &IceShard::DestroyIceShard);
}

void IceShard::Awake() {
    Projectile::Awake();
    flashDone = destroyCalled = false;
    ignoreNegate = true;
}

void IceShard::Start() {
    Projectile::Start();
    Form();
}

void IceShard::Form() {
    // Held shards are harmless unless `attackWhileSpinning` is set; aiming with `playAnim` turns
    // the hit box on later.
    if (!released) attackBox->Object().SetActive(attackWhileSpinning);
    if (playFormSound) PlayUnlessLoading("IceFormQuick", Position());
    if (playFormEffect && (icicleFormEffect = PoolManager::GetPoolItem<IcicleFormEffect>()))
        icicleFormEffect->Play(10, -12, 0.3f, 3, &Object());
    forming = true;
}

void IceShard::Update() {
    if (icicleFormEffect && forming && anim && anim->NormalizedTime() >= formEffectShare) {
        StopEffects();
        playFormEffect = false;
    }
    // The base update is skipped while the shard is held, which keeps it from flying or timing
    // out. The two reset flags still let it through, so a held shard can be ended.
    if (released || flagForReset || forcedReturn) return Projectile::Update();
    RefreshFlightTime();
}

void IceShard::PointIceShard(Vec3 rotationVector, bool playAnim) {
    StartRoutine(FlashIceShard(rotationVector, playAnim));
}

Routine IceShard::FlashIceShard(Vec3 rotationVector, bool playAnim) {
    // The flash is shown once. A shard already flashed, or one with no duration, is aimed without
    // waiting.
    if (!flashDone && flashDuration > 0) {
        if (anim) anim->Play("Flash", 0);
        co_await Seconds(flashDuration);
    }
    // The shard may have been broken during the wait; going on would replace its break clip and
    // turn its hit box on.
    if (destroyCalled) co_return;
    flashDone = true;
    forming = false;
    if (!releaseWhileSpinning) rotation = false;
    // Clears the angle the spin left on the sprite, so that only the object's own rotation shows
    // the heading.
    if (projectileSprite) projectileSprite->SetLocalRotation(Quat::Identity);
    if (playAnim) {
        if (anim) anim->Play("Idle");
        attackBox->Object().SetActive(true);
    }
    Object().SetRotation(Quat::Euler(Geometry::GetRotationVector(rotationVector.XY())));
}

// Update renewed the flight time up to now, so the shard has all of it ahead. From here on it can
// be negated.
void IceShard::ReleaseIceShard(Vec2 moveVec) {
    if (anim) anim->Play("Idle");
    released = true;
    SetArmed(true);
    moveVector = moveVec;
    ignoreNegate = false;
    PlayUnlessLoading("IceDaggerBasic", Position());
}

void IceShard::DestroyIceShard() {
    destroyCalled = true;
    rotation = true;
    if (anim) anim->Play("Break");
}

void IceShard::StopEffects() {
    if (const Ref<IcicleFormEffect> frost = std::exchange(icicleFormEffect, nullptr)) frost->Stop();
}

void IceShard::ResetProjectile() {
    StopEffects();
    PlayUnlessLoading("IceExplode", Position());
    EmitEffect("IcicleBreakEffect", {10, Position()});
    Projectile::ResetProjectile();
}

void IceShard::RecycleProjectile() {
    // Calls the base directly, passing over this class's own reset with its shatter sound and
    // burst of icicles.
    Projectile::ResetProjectile();
    // `released` has to be cleared before Form, which otherwise leaves the hit box as it was. With
    // `playFormEffect` off and `flashDone` on, the shard forms without frost and its next aim
    // takes hold without a flash.
    destroyCalled = released = playFormEffect = false;
    ignoreNegate = flashDone = true;
    InitTimers();
    Form();
    Object().SetActive(true);
}
