/*
 * Shows one swing of an ice blade that sticks to its wielder for a moment and then stays where it
 * is. Init, called by the creator, sets up the following, the mirroring and the clip for a final
 * swing; LateUpdate does the following, and the clip calls Reset to break the blade into ice and
 * snow.
 */
#include "areaeffects/ice/frost_swing.h"
#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* FrostSwing::Template() { return ::Template::Find("AreaEffects/FrostSwing"); }

REGISTER_COMPONENT(FrostSwing);

void FrostSwing::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("spriteTrans", spriteTrans);
    f.Method("Reset", this, &FrostSwing::Reset);
}

void FrostSwing::Init(SceneObject* givenTrans, bool flip, bool final) {
    // Without an object to follow, the swing stays where it was placed.
    if (givenTrans) {
        isFollowing = true;
        followTrans = givenTrans;
        // A sixteenth of a second is enough to carry the swing along with the wielder's first
        // movement.
        followStopwatchID = TimerService::Begin(0.0625f);
    }
    if (flip) Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
    if (!final) return;
    anim->Play("SwingFinal", 0);
    Sounds::PlayAudioWithDistance("StandardHeavySwing", Position());
}

void FrostSwing::Start() {
    Sounds::PlayAt("FrostSwing", Position());
    Sounds::PlayAt("StandardHeavySwing", Position(), 1.2f);
}

void FrostSwing::LateUpdate() {
    if (!isFollowing) return;
    // Following also ends when the wielder is gone. The flag then stays false, so neither test is
    // made again.
    if (!followTrans || TimerService::Check(followStopwatchID)) {
        isFollowing = false;
        return;
    }
    SetPosition(followTrans->Position());
}

void FrostSwing::Reset() {
    isFollowing = false;
    followTrans = nullptr;
    // The lines below still read the sprite's place, so they count on the object not being torn
    // down within this call.
    DestroyObject();
    const SceneObject& sprite = spriteTrans ? *spriteTrans : Object();
    // Points along the blade in the sprite's own space, so the pieces appear on it however it is
    // turned, mirrored or scaled. Upright and unscaled, they lie 1.5 and 3 units above its origin.
    const Vec2 low = sprite.ToWorld({0, 1.5f}), high = sprite.ToWorld({0, 3});
    EmitEffect("IcicleBreakEffect", {5, sprite.Position(), ParticleEffectOverrides::StartSpeed1});
    EmitEffect("IcicleBreakEffect", {3, low, ParticleEffectOverrides::StartSpeed1});
    EmitEffect("IcicleBreakEffect", {3, high, ParticleEffectOverrides::StartSpeed1});
    EmitEffect("SnowEmitter", {2, low});
    EmitEffect("SnowEmitter", {1, high});
}
