/*
 * Runs torches: their colour, their brightness against the stage, and going out when broken. Start
 * dims the light, applies the colour and only then sets the flame, and Toggle is the single place
 * that changes lit and its animation. Break goes through Toggle as well, and the boss variant adds
 * a burst and a sound on top.
 */
#include "rooms/destructibles/torch.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/game_screens.h"
#include "game/sound/sounds.h"
#include "rooms/destructibles/destructible.h"

const ::Template* WallTorch::Template() { return ::Template::Find("Environment/WallTorch"); }

REGISTER_COMPONENT(Torch);
REGISTER_COMPONENT(WallTorch);
REGISTER_COMPONENT(FinalBossTorch);

void Torch::Bind(Fields& f) {
    Destructible::Bind(f);
    f("torchColor", torchColor)("lightOnStart", lightOnStart)("autoAdjustBrightness", autoAdjustBrightness);
}

void Torch::Start() {
    Destructible::Start();
    constexpr float brightStage = 0.7f, mostDimming = 0.82f;
    // The light is scaled in place, so this must run once only. At a stage intensity of 0.35 the
    // share is 0.5 and the torch keeps 1 - 0.41 = 0.59 of its light; from 0.7 upwards it keeps
    // 0.18.
    if (const Ref<Light> stageLight = GameScreens::stageLight; stageLight && autoAdjustBrightness)
        GetInChildren<Light>()->intensity *= 1 - mostDimming * Math::Clamp01(stageLight->intensity / brightStage);
    SetColor();
    Toggle(lightOnStart);
}

// A dark torch, whose flame, light and motes are switched off, takes its colour too, for when it is lit.
void Torch::SetColor() {
    const Ref<SceneObject> flame = Find("TorchSprite") ? Find("TorchSprite") : Find("WallTorchSprite");
    Material& material = flame->GetInChildren<SpriteRenderer>(Inactive::Include)->GetMaterial();
    // The enum's order is the order of the palette's rows, from Orange at 0 to Blue at 4, so
    // reordering it recolours torches.
    material.paletteIndex = static_cast<float>(torchColor);
    const auto toneAt = [&](float share) {
        // Columns are shares of the width, rounded up: in a palette 16 wide, 0.326 gives column 6
        // and 0.4565 gives column 8.
        const int column = Math::CeilToInt(static_cast<float>(material.palette->Width()) * share);
        return material.palette->GetPixel(column, static_cast<int>(torchColor));
    };
    const Color darkColor = toneAt(0.326f), lightColor = toneAt(0.4565f);
    GetInChildren<Light>(Inactive::Include)->color = darkColor;
    if (const Ref<ParticleSystem> motes = GetInChildren<ParticleSystem>(Inactive::Include)) motes->color = darkColor;
    // The two halos are looked up for purple torches alone; other colours leave them untouched.
    if (torchColor != TorchColor::Purple) return;
    const auto faint = [](Color tone) { return Color{tone.r, tone.g, tone.b, 40.0f / 255}; };
    Find<SpriteRenderer>("OutterHalo")->color = faint(darkColor);             // as stored
    Find<SpriteRenderer>("OutterHalo/InnerHalo")->color = faint(lightColor);  // as stored
}

void Torch::Toggle(bool light) {
    // Once destroyed, a torch cannot be lit again, whoever asks.
    lit = light && !destroyed;
    lit ? anim->Play("Lit", Random::Looks().Value()) : anim->Play("Unlit");
}

void Torch::Break() {
    // Remembered now because Toggle clears lit, and only a burning torch leaves smoke.
    const bool wasLit = lit;
    Destructible::Break();
    Toggle(false);
    if (!wasLit) return;
    EmitEffect("SmokeSmallEmitter", {3, Position() + Vec2(0, 2)});
    EmitEffect("SmokeSmallEmitter", {2, Position() + Vec2(0, 2.5f)});
    EmitEffect("SmokeEmitter", {12, Position() + Vec2(0, 1.75f)});
}

void FinalBossTorch::Break() {
    Torch::Break();
    // This happens for an unlit torch too, since the early return in Torch::Break leaves only that
    // method.
    ChaoticBurst::CreateBurst(Position(), "", "", 1, 5);
    Sounds::PlayAudio("BuyCursedRelic", Sounds::StandardPitchRange(), false, 0.5f);
}
