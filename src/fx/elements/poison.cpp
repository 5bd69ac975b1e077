/*
 * Shows poison on the ground in two forms: a circle that can be played, recoloured and resized
 * again and again, and a cloud put together from copies of one unit. The circle's Awake records
 * its emitters and their rates, which SetRadius and SetShown then rely on; Play shows it, and Stop
 * lets it fade before it is hidden or destroyed. The cloud builds its units as children in Play,
 * and its Stop finds them again through the hierarchy.
 */
#include "fx/elements/poison.h"

#include "core/combat/effect_kinds.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(PoisonCircle);
REGISTER_COMPONENT(PoisonCloud);

const PoisonPalette& PoisonPalette::Of(PoisonType type) {
    static constexpr PoisonPalette green{.solid = PoisonCircle::greenEffectColorSolid,
                                         .shadow = {0.03529f, 0.19216f, 0.0549f, 0.27451f},
                                         .outline = {0.13725f, 0.23529f, 0.14902f, 0.27451f},
                                         .effectMin = {0.21569f, 0.78431f, 0.23922f, 0.75f},
                                         .effectMax = {0.25882f, 0.93725f, 0.28627f, 0.75f},
                                         .auraMin = {0.25294f, 0.37059f, 0.26863f, 0.654903f},
                                         .auraMax = {0.30784f, 0.51961f, 0.32745f, 0.741176f}};
    static constexpr PoisonPalette purple{.solid = PoisonCircle::purpleEffectColorSolid,
                                          .shadow = {0.19216f, 0.03529f, 0.19216f, 0.27451f},
                                          .outline = {0.23529f, 0.13725f, 0.23529f, 0.392157f},
                                          .effectMin = {0.65098f, 0.45882f, 0.73725f, 0.69804f},
                                          .effectMax = {0.5451f, 0.41569f, 0.58431f, 0.60392f},
                                          .auraMin = {0.27059f, 0.15294f, 0.27059f, 0.654902f},
                                          .auraMax = {0.41961f, 0.21176f, 0.41961f, 0.7451f}};
    // Every type but Purple falls back to green. Both palettes are static, so the returned
    // reference stays valid.
    return type == PoisonType::Purple ? purple : green;
}

const Gradient& PoisonPalette::EffectColorOf(PoisonType type) {
    // Built once, at the first call, so later callers share the same two gradients.
    static const Gradient green = Of(PoisonType::Green).EffectColor(), purple = Of(PoisonType::Purple).EffectColor();
    return type == PoisonType::Purple ? purple : green;
}

void PoisonCircle::Bind(Fields& f) {
    f("destroyOnDisable", destroyOnDisable)("destroyDelay", destroyDelay);
    f("fgEmitter", fgEmitter)("auraEmitter", auraEmitter)("baseEmitter", baseEmitter);
    f("effectCircle", effectCircle)("shadowSprite", shadowSprite);
}

void PoisonCircle::Awake() {
    particleSystems = GetAllInChildren<ParticleSystem>();
    // Kept in step with particleSystems, index for index, and taken before SetRadius changes any
    // rate.
    for (const ParticleSystem* emitter : particleSystems) startEmissionRates.push_back(emitter->rate);
}

void PoisonCircle::Start() {
    // A circle that nobody has played by now is put away through Stop, which destroys it after
    // destroyDelay if destroyOnDisable is set.
    if (!playing) Stop();
}

void PoisonCircle::Update() {
    // With destroyOnDisable, Stop has already asked for destruction, so only a reusable circle is
    // hidden here, once its stopwatch has run out.
    if (!playing && !destroyOnDisable && !disableStopwatch.IsRunning()) Object().SetActive(false);
}

void PoisonCircle::SetRadius(float radius) {
    const float diameter = 2 * radius;
    Object().SetLocalScale(Vec2::One * diameter);
    // Scales from the recorded rates, not the current ones, so that repeated calls don't compound:
    // a radius of 1.5 gives a scale of 3 and three times the starting rate, whatever came before.
    for (size_t i = 0; i < particleSystems.size(); ++i) particleSystems[i]->rate = startEmissionRates[i] * diameter;
}

void PoisonCircle::SetColor(PoisonType pType) {
    const PoisonPalette& palette = PoisonPalette::Of(pType);
    fgEmitter->color = baseEmitter->color = palette.EffectColor();
    auraEmitter->color = palette.AuraColor();
    effectCircle->color = palette.outline;
    shadowSprite->color = palette.shadow;
}

void PoisonCircle::SetShown(bool shown) {
    playing = shown;
    effectCircle->SetEnabled(shown);
    shadowSprite->SetEnabled(shown);
    for (ParticleSystem* emitter : particleSystems) SetEmitting(*emitter, shown);
}

void PoisonCircle::Play(Vec2 position, float radius, PoisonType pType) {
    Object().SetActive(true);
    SetRadius(radius);
    SetColor(pType);
    SetPosition(position);
    SetShown(true);
    // A burst in proportion to the radius fills the circle at once instead of waiting for the
    // steady rate: 12 particles at radius 1.5.
    baseEmitter->Emit(Math::ToInt(8 * radius));
}

void PoisonCircle::Stop() {
    constexpr float lastGasp = 0.66f;
    SetShown(false);
    for (ParticleSystem* emitter : {baseEmitter.Get(), fgEmitter.Get()}) {
        const ParticleValues living = emitter->Particles().Values();
        for (size_t i = 0; i < emitter->Particles().Size(); ++i) {
            // Its whole life is rescaled, so that it fades on from where it is and does not jump.
            living.lifetime[i] *= lastGasp / living.remainingLife[i];
            living.remainingLife[i] = lastGasp;
        }
    }
    // The aura gets no last gasp: its particles vanish at once, while the other two emitters fade.
    auraEmitter->Clear();
    destroyOnDisable ? DestroyObject(destroyDelay) : disableStopwatch.Refresh();
}

void PoisonCloud::Bind(Fields& f) {
    f("radius", radius)("spawnOnStart", spawnOnStart)("destroyOnStop", destroyOnStop);
    f("useAltColor", useAltColor)("altColor", altColor);
}

void PoisonCloud::Start() {
    if (spawnOnStart) Play();
}

void PoisonCloud::AddUnit(Vec2 offset) {
    const auto unit = Spawning::MakeCopy("Effects/PoisonCloudUnit", &Object(), Position() + offset);
    for (ParticleSystem* emitter : unit->GetAllInChildren<ParticleSystem>()) {
        // The alternative colour reaches only emitters with "CenterEmitter" in their name; the
        // unit's others keep their own.
        if (useAltColor && Contains(emitter->Name(), "CenterEmitter")) emitter->color = altColor;
    }
}

void PoisonCloud::Play() {
    // A radius of up to 1 takes one unit, up to the threshold four, and beyond it eight in a ring
    // plus one in the middle, nine in all, to fill the gap that a wide ring leaves.
    const int ringCount = radius <= 1 ? 1 : radius <= centerCloudThresholdRadius ? 4 : 8;
    for (int i = 0; i < ringCount; ++i) AddUnit(Geometry::GetCirclePositionVector(ringCount, i) * (0.6f * radius));
    if (radius > centerCloudThresholdRadius) AddUnit({});

    // Gathered only after the units are made, since their lights count too. With two or more, just
    // the last stays lit, widened to cover the cloud and dimmed to 0.66; a lone light is left as
    // it is.
    const std::vector<Ref<Light>> lights = GetAllInChildren<Light>();
    if (lights.size() < 2) return;
    for (Light* light : lights) light->SetEnabled(light == lights.back());
    lights.back()->range = 1.5f * radius;
    lights.back()->intensity *= 0.66f;
}

void PoisonCloud::Stop() {
    // Only new emission ends here. Particles already out live on, and the delay of 2.5 seconds
    // below gives them time to fade before the object goes.
    for (ParticleSystem* emitter : GetAllInChildren<ParticleSystem>()) SetEmitting(*emitter, false);
    for (Light* light : GetAllInChildren<Light>()) light->SetEnabled(false);
    if (destroyOnStop) DestroyObject(2.5f);
}
