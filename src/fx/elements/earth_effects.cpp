/*
 * Drives rock sprays, floor cracks and a spinning flower. The rock emitters set the sheet row and
 * tint of their layers, then hand over to ParticleEffect. A crack goes from Crack to Fade through
 * a delayed call by name, which Crack, Fade and Idle all cancel.
 */
#include "fx/elements/earth_effects.h"

#include "core/animation/animation_tools.h"
#include "core/util/particle_settings.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/emitter_walk.h"
#include "fx/particles/particle_effect.h"

REGISTER_COMPONENT(RockDebrisEmitter);
REGISTER_COMPONENT(RockMedDebrisEmitter);
REGISTER_COMPONENT(RockBurstDirectionalEffect);
REGISTER_COMPONENT(RockBurstDirectionalEffect_Ext);
REGISTER_COMPONENT(FloorCrackEffect);
REGISTER_COMPONENT(SpinningFlower);

// Row and shade are written on every call, so a pooled emitter keeps neither from its last use. A
// startColor set by the caller is replaced.
void RockEmitter::SetRockDebrisType(RockDebrisType debrisType, ParticleSystemOverride& overrides) {
    const Color shade = debrisType == RockDebrisType::Dark ? Color::FromBytes(128, 128, 128) : Color::White;
    overrides.startColor = shade;
    const int row = debrisType == RockDebrisType::Default ? 0 : 1;
    ForEachEmitterIn(Object(), Inactive::Include, [&](ParticleSystem& layer) {
        layer.row = row;
        layer.color = shade;
    });
}

void RockEmitter::EmitSingle(RockDebrisType debrisType, EmitOptions options) {
    SetRockDebrisType(debrisType, options.overrides);
    Emit(options);
}

void RockEmitter::PlaySingle(RockDebrisType debrisType, PlayOptions options) {
    SetRockDebrisType(debrisType, options.overrides);
    Play(options);
}

void RockBurstDirectionalEffect::Emit(EmitOptions options) {
    // The caller's turn about z becomes a tilt about x, so z = 90 gives (0, -90, 0). The x and y
    // passed in are dropped.
    if (options.localEulerAngles) options.localEulerAngles = Vec3(options.localEulerAngles->z - 90, -90, 0);
    ParticleEffect::Emit(options);
}

void FloorCrackEffect::Bind(Fields& f) {
    // The cast picks the overload without arguments, which the delayed call in Crack reaches by
    // this name.
    f.Method("Fade", this, static_cast<void (FloorCrackEffect::*)()>(&FloorCrackEffect::Fade));
    f.Method("Reset", this, &FloorCrackEffect::Reset);
}

std::string FloorCrackEffect::AnimName(std::string_view stage) const {
    static constexpr std::string_view prefixes[] = {"", "Med", "Small"};
    // The prefixes follow the order of FloorCrackEffectType, so Medium with "Crack" gives
    // "MedCrack".
    return Format("{}{}", prefixes[static_cast<int>(effectType)], stage);
}

void FloorCrackEffect::Crack(Vec2 position, float animDuration, float autoFadeTime, float fadeDuration,
                             FloorCrackEffectType type) {
    Object().SetActive(true);
    SetPosition(position);
    if (Random::Looks().Value() > 0.5f) Object().SetLocalScale(Object().LocalScale() * Vec2(-1, 1));
    if (animDuration == -1) animDuration = defaultCrackDuration;
    effectType = type;

    const Ref<Animator> anim = Get<Animator>();
    if (animDuration != 0) AdjustAnimSpeed(anim, AnimName("Crack"), animDuration);
    // A duration of 0 starts the clip at its end, so the crack is there at once.
    anim->Play(AnimName("Crack"), animDuration == 0 ? 1 : 0);

    // The fade of its last use must not cut this one short.
    CancelCalls();
    if (autoFadeTime == -1) return;
    currentFadeDuration = fadeDuration;
    // With the defaults the fade starts 0.683 + 0.75 = 1.433 seconds after Crack. This must follow
    // CancelCalls, which would drop it.
    CallLater("Fade", animDuration + autoFadeTime);
}

void FloorCrackEffect::Fade(float fadeDuration) {
    const Ref<Animator> anim = Get<Animator>();
    AdjustAnimSpeed(anim, AnimName("Fade"), fadeDuration == -1 ? defaultFadeDuration : fadeDuration);
    anim->Play(AnimName("Fade"));
    // A fade asked for early drops the automatic one still waiting.
    CancelCalls();
}

void FloorCrackEffect::Idle() {
    const Ref<Animator> anim = Get<Animator>();
    // Crack and Fade fit the speed to their own clips.
    anim->SetSpeed(1);
    anim->Play("Idle");
    CancelCalls();
}

void FloorCrackEffect::Reset() {
    Idle();
    currentFadeDuration = defaultFadeDuration;
    Object().SetLocalAngle(0);
}

void SpinningFlower::Bind(Fields& f) {
    f("altSprite1", altSprite1)("altSprite2", altSprite2)("spriteIndex", spriteIndex);
    f.Method("Despawn", this, &SpinningFlower::Despawn);
}

void SpinningFlower::Awake() { anim = Get<Animator>(); }

void SpinningFlower::Start() {
    constexpr float lifeTime = 5;
    DestroyObject(lifeTime);
    // spriteIndex must be set before Start runs; values other than 1 and 2 keep the template's
    // sprite.
    if (spriteIndex == 1 || spriteIndex == 2)
        GetInChildren<SpriteRenderer>()->sprite = spriteIndex == 1 ? altSprite1 : altSprite2;
}

void SpinningFlower::EndSpin() {
    // Leaving the parent first lets the flower finish its clip if the parent is destroyed.
    Object().SetParent(nullptr);
    anim->Play("Despawn");
}
