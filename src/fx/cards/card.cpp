/*
 * Plays the cards from which entities are summoned, and the one that hovers for a while. A Card
 * steps through its clips in Update, held back by its autoPlay flags, and shows a copy of the
 * entity's picture. MultiCard deals four such cards with the flags off and sets them in stages
 * from a routine, so the cards move together. OverdriveCard runs on its own: entry clip, timer,
 * fade, removal.
 */
#include "fx/cards/card.h"

#include "core/animation/animation_tools.h"
#include "core/entity/entity.h"
#include "core/globals.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/elemental_variants.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

// The leading :: is needed in the body, where Template alone would mean this method.
const ::Template* Card::Template() { return ::Template::Find("Effects/Cards/Card"); }
const ::Template* MultiCard::Template() { return ::Template::Find("Effects/Cards/MultiCard"); }

REGISTER_COMPONENT(Card);
REGISTER_COMPONENT(MultiCard);
REGISTER_COMPONENT(OverdriveCard);

namespace {

constexpr float cardHeight = 3, cardLift = 0.75f;

// That of the entity which the sprite belongs to, so that one who faces left stays mirrored.
Vec3 PictureScale(const SpriteRenderer& sprite) {
    // Counts the sprite's own object, so the search reaches three ancestors up. If no Entity is
    // found, the scale of the sprite's parent is used.
    constexpr int deepestSprite = 4;
    Ref<SceneObject> object = sprite.Object();
    for (int i = 0; object && i < deepestSprite; ++i, object = object->Parent()) {
        if (object->Get<Entity>()) return object->LocalScale3();
    }
    const Ref<SceneObject> parent = sprite.Object().Parent();
    return parent ? parent->LocalScale3() : Vec3::One;
}

}  // namespace

void Card::Bind(Fields& f) {
    f("playAltSpawn", playAltSpawn)("autoPlaySpawn", autoPlaySpawn)("autoPlayFlip", autoPlayFlip);
    f("autoPlaySummon", autoPlaySummon)("autoAdjustYPos", autoAdjustYPos)("qualityOverride", qualityOverride);
    f.Method("InitCardBack", this, &Card::InitCardBack).Method("InstantiateObj", this, &Card::InstantiateObj);
}

// InitSpriteRenderer and MultiCard::Spawn use these references right after the card is made, so
// they are fetched here and not in Start.
void Card::Awake() {
    anim = Get<Animator>();
    entitySpriteRenderer = Find<SpriteRenderer>("Sprite/EntitySprite");
    spriteSorters = GetAllInChildren<SortSpriteLayer>(Inactive::Include);
}

void Card::Start() {
    if (autoAdjustYPos) Object().Translate({0, -1.5f});
    if (!autoPlaySpawn) {
        anim->Play("Spawn", 1);
        // This also closes the Flip branch of Update, so such a card can only go on to Summon.
        spawnPlayed = true;
    }
    if (playAltSpawn) anim->Play("SpawnAlt");
    if (disableShadow) Find<SpriteRenderer>("Sprite/ShadowSprite")->SetEnabled(false);
    InitCardBack();
    Sounds::PlayAudio("CardSpawn");
}

void Card::Update() {
    if (!AnimPlayed(anim)) return;
    // spawnPlayed marks that Flip has begun, and flipPlayed that Summon has, so each clip starts
    // once. A card with both flags off rests after its spawn until someone sets one. With only
    // autoPlaySummon set, it skips the flip.
    if (autoPlayFlip && !spawnPlayed) {
        spawnPlayed = true;
        anim->Play("Flip", 0);
    } else if (autoPlaySummon && !flipPlayed) {
        flipPlayed = true;
        anim->Play("Summon", 0);
    }
}

void Card::InitCardSettings(const CardSettings& settings) {
    if (settings.objPos) SetPosition(*settings.objPos);
    entityScript = settings.entityScript;
    objRef = settings.objRef;
    element = settings.element;
    InitElement();
    InitSpriteRenderer(settings.objSpriteRenderer);
}

void Card::InitElement() {
    for (ElementalSpriteSelector* selector : GetAllInChildren<ElementalSpriteSelector>(Inactive::Include)) {
        selector->forceElement = true;
        selector->entityElement = element;
    }
}

void Card::CopyMaterial(SpriteRenderer& parentRenderer, Entity* entity, int paletteIndexOverride) {
    const Material& source = parentRenderer.GetMaterial();
    // The material is chosen before it is fetched for writing, since the values below must land in
    // the new one.
    entitySpriteRenderer->SetMaterial(source.palette ? Globals::PaletteSwapMasked() : Globals::SpriteDiffuseMasked());
    Material& copy = entitySpriteRenderer->GetMaterial();
    if (source.palette) {
        // Comes before the index is read below: `source` is a reference, so whatever this call
        // writes to that material is copied too.
        if (auto* enemy = dynamic_cast<Enemy*>(entity)) enemy->SetPaletteIndex(&parentRenderer);
        copy.palette = source.palette;
        copy.paletteCount = source.paletteCount;
        // Only -1 keeps the source's index; an override of 0 is a real choice.
        copy.paletteIndex = paletteIndexOverride == -1 ? source.paletteIndex : static_cast<float>(paletteIndexOverride);
    }
    copy.outlineColor = cardOutlineColor;
    copy.outlineColor2 = cardOutlineColor2;
}

void Card::InitSpriteRenderer(SpriteRenderer* parentRenderer, std::optional<Vec2> offset, Entity* entity,
                              int paletteIndexOverride) {
    // MultiCard passes no renderer in its settings, and its cards then keep the picture they have.
    if (!parentRenderer) return;
    CopyMaterial(*parentRenderer, entity, paletteIndexOverride);
    SpriteRenderer& picture = *entitySpriteRenderer;
    picture.sprite = parentRenderer->sprite;
    picture.color = parentRenderer->color;
    picture.Object().SetLocalScale(PictureScale(*parentRenderer));

    const float height = picture.sprite ? picture.sprite->Bounds().height : 0;
    // For a sprite with its pivot at the foot, this keeps the middle at 2.25: one 2 high is placed
    // at 1.25, and one 1 high at 1.75.
    const Vec2 place = offset.value_or(Vec2(0, (cardHeight - height) / 2 + cardLift));
    // It sorts as if it still lay at the card's foot, however often it is placed.
    picture.Get<SortSpriteLayer>()->yValueOffset -= place.y - picture.Object().LocalPosition().y;
    // Must follow the sorting line, which reads the old position. Going from y 0 to 1.25 takes
    // 1.25 off the offset, and then on to 1.75 only another 0.5.
    picture.Object().SetLocalPosition(place);
}

void Card::InitCardBack() {
    // An override of 0 forces the plain design even on an entity of quality 2. Without an override
    // or an entity, the quality is 0.
    const int quality = qualityOverride >= 0 ? qualityOverride : entityScript ? entityScript->quality : 0;
    const bool gilded = quality >= 1;
    Find<SpriteRenderer>("Sprite")->sprite = Sprite::Find(gilded ? "Effects/Cards/GildedBack" : "Effects/Cards/Back");
    Find<SpriteRenderer>("Sprite/FrameSprite")->sprite =
        Sprite::Find(gilded ? "Effects/Cards/GildedFrame" : "Effects/Cards/Frame");
}

void Card::InstantiateObj() {
    if (objRef) objRef->SetActive(true);
}

Routine MultiCard::Summon() {
    static constexpr Vec2 spawnPositions[] = {{-0.875f, 3}, {0.875f, 0}, {0.875f, 3}, {-0.875f, 0}};
    const Wait beat = Seconds(0.1f), rest = Until([this] { return AllCardsAtRest(); });
    for (const Vec2 offset : spawnPositions) {
        Spawn(offset);
        co_await beat;
    }
    co_await rest;
    for (const Ref<Card>& card : cards) {
        if (card) card->autoPlayFlip = true;
        // The beat after the last card matters too: its flip starts in its own Update, and the
        // check for rest could otherwise pass before the clip has begun. Cards that are gone still
        // take their beat.
        co_await beat;
    }
    co_await rest;
    for (Card* card : cards) {
        if (!card) continue;
        card->autoPlaySummon = true;
        card->anim->SetSpeed(1);
    }
    // The cards play Summon from their own Update, so there is nothing left to wait for here.
    DestroyObject();
}

bool MultiCard::AllCardsAtRest() const {
    // A destroyed card counts as resting; otherwise the routine would wait for it forever.
    return std::ranges::all_of(cards, [](const Card* card) { return !card || AnimPlayed(card->anim); });
}

void MultiCard::Spawn(Vec2 offset) {
    const auto card = Spawning::MakeCopy<Card>(Card::Template(), nullptr, settings.objPos.value_or(Vec2()) + offset);
    card->anim->SetSpeed(1.33f);
    // Set before the card's first Update, or it could flip ahead of the others. Likewise
    // playAltSpawn and disableShadow must be set before its Start reads them.
    card->autoPlayFlip = card->autoPlaySummon = false;
    card->playAltSpawn = true;
    card->InitCardSettings({settings.entityScript, settings.objRef, nullptr, settings.element});
    // The first carries the picture for all four.
    if (cards.empty()) {
        // The first card lies at x -0.875, so 0.875 brings the picture midway between the two
        // columns.
        card->InitSpriteRenderer(settings.objSpriteRenderer, Vec2(0.875f, -1.25f), settings.entityScript,
                                 settings.paletteIndexOverride);
    }
    if (offset.y > 0) {
        // Takes back the 3 by which the upper row is raised and 0.25 more, so it sorts as if just
        // below the lower row.
        for (SortSpriteLayer* sorter : card->spriteSorters) sorter->yValueOffset -= 3.25f;
        card->disableShadow = true;
    }
    cards.push_back(card);
}

void OverdriveCard::Bind(Fields& f) {
    f("destroyOnDisable", destroyOnDisable)("durationTime", durationTime);
    f("iconSpriteRenderer", iconSpriteRenderer)("iconBurstSpriteRenderer", iconBurstSpriteRenderer);
}

void OverdriveCard::Update() {
    // Passed in three stages: when the entry clip is over the timer starts, when that runs out the
    // card fades, and when the fade is over it is removed. The duration thus excludes the entry
    // clip.
    if (!AnimPlayed(Get<Animator>()) || !TimerService::Check(durationStopwatchID)) return;
    if (!std::exchange(durationStarted, true)) {
        durationStopwatchID = TimerService::Begin(durationTime);
    } else {
        fadeAnimPlayed ? DisableCard() : ForceFadeOut();
    }
}

void OverdriveCard::ForceFadeOut() {
    if (fadeAnimPlayed || !Object().IsActive()) return;
    TimerService::Stop(durationStopwatchID);
    // durationStarted is set as well, so that after an early fade Update goes on to DisableCard
    // instead of starting the timer.
    durationStarted = fadeAnimPlayed = true;
    Get<Animator>()->Play("FadeOut", 0);
}

// A card that is only deactivated can be shown again, as OnEnable resets both flags.
void OverdriveCard::DisableCard() { destroyOnDisable ? DestroyObject() : Object().SetActive(false); }
