/*
 * Plays a card that spins to its front and then switches an enemy's object on. InitCardSettings
 * copies the enemy's picture and clears the two progress flags; from then on Update waits for one
 * clip after another, and Reveal ends the sequence. Both flags start out true, so a card that has
 * been given no settings stays idle. Spawn only starts the first clip and clears no flag.
 */
#include "relics/card/arcana_card.h"

#include "core/animation/animation_tools.h"
#include "core/globals.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/cards/card.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* Arcana::Template() { return ::Template::Find("Items/Arcana"); }

REGISTER_COMPONENT(Arcana);

namespace {

constexpr float cardHeight = 3.0625f, cardBottom = 0.25f;
// The front shows for a quarter of the spin's length before the enemy steps out.
constexpr float revealTime = 1.25f;

}  // namespace

void Arcana::Bind(Fields& f) { f("autoPlaySpawn", autoPlaySpawn)("useAnimEffect", useAnimEffect); }

void Arcana::Awake() {
    anim = Get<Animator>();
    animEffect = Get<AnimEffect>();
    pSys = Find<ParticleSystem>("BGSprite/AuraEmitter");
    bgRenderer = Find<SpriteRenderer>("BGSprite");
    iconRenderer = Find<SpriteRenderer>("IconSprite");
    shadowRenderer = Find<SpriteRenderer>("ShadowSprite");
}

void Arcana::Start() {
    if (autoPlaySpawn) Spawn();
}

void Arcana::Spawn() { Play("Spawn", false); }

// Only the last clip leaves ignoreAnimCheck off. Without useAnimEffect the requested clip is
// disregarded and "Spawn" is played on the animator.
void Arcana::Play(std::string_view clip, bool isLast) const {
    if (!useAnimEffect) return anim->Play("Spawn", 0);
    animEffect->ignoreAnimCheck = !isLast;
    animEffect->PlayAnim(clip);
}

void Arcana::InitCardSettings(const CardSettings& settings) {
    // A card that is dealt again before its reveal must not leave its enemy hidden for good.
    if (!flipPlayed && objRef) objRef->SetActive(true);
    if (settings.objPos) SetPosition(*settings.objPos);
    entityScript = settings.entityScript;
    objRef = settings.objRef;
    InitSpriteRenderer(settings.objSpriteRenderer);
    spawnPlayed = flipPlayed = false;
}

void Arcana::InitSpriteRenderer(SpriteRenderer* parentRenderer, std::optional<Vec2> offset) const {
    if (!parentRenderer) return;
    const Material& source = parentRenderer->GetMaterial();
    iconRenderer->SetMaterial(source.palette ? Globals::PaletteSwapMasked() : Globals::SpriteDiffuseMasked());
    // Fetched after SetMaterial, so that the palette and outline are written to the material now
    // in use.
    Material& material = iconRenderer->GetMaterial();
    material.palette = source.palette;
    material.paletteCount = source.paletteCount;
    material.paletteIndex = source.paletteIndex;
    material.outlineColor = cardOutlineColor;
    material.outlineColor2 = cardOutlineColor2;

    const Sprite* picture = iconRenderer->sprite = parentRenderer->sprite;
    iconRenderer->color = parentRenderer->color;
    SceneObject& icon = iconRenderer->Object();
    if (const Ref<SceneObject> actor = parentRenderer->Object().Parent()) icon.SetLocalScale(actor->LocalScale3());
    const float middle = picture ? picture->Bounds().Center().y : 0;
    // By default the picture's centre lands on the card's: 0.25 + 3.0625 / 2 = 1.78125, so a
    // picture whose own centre is at 0.5 is placed at 1.28125.
    icon.SetLocalPosition(offset.value_or(Vec2(0, cardBottom + cardHeight / 2 - middle)));
}

void Arcana::Update() {
    // At most one step is taken in a frame: the spin is started in the frame that finds the first
    // clip over, and its own progress is looked at from the next frame on.
    if (!spawnPlayed) {
        spawnPlayed = AnimPlayed(anim);
        if (spawnPlayed) Play("SpinToFrontEntity", false);
    } else if (!flipPlayed && AnimPlayed(anim, revealTime)) {
        flipPlayed = true;
        Reveal();
    }
}

void Arcana::Reveal() const {
    Play("SummonEntity", true);
    Sounds::PlayAudioWithDistance("Teleport", Position());
    ShakeCamera();
    if (objRef) objRef->SetActive(true);
    pSys->Emit(Random::Looks().Range(4, 8));
}
