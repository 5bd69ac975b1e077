#pragma once

#include "core/element_type.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Animator;
class Entity;
class Fields;
class SceneObject;
class SortSpriteLayer;
class SpriteRenderer;
class Template;

// Whom a card summons.
struct CardSettings {
    Ref<Entity> entityScript;
    Ref<SceneObject> objRef;  // Hidden until the card activates it.
    Ref<SpriteRenderer> objSpriteRenderer;
    ElementType element = ElementType::Neutral;
    std::optional<Vec2> objPos;
    int paletteIndexOverride = -1;
};

// Any card out of which something steps into play.
class ICard {
public:
    // Around the picture on a card.
    static constexpr Color cardOutlineColor{0.41373f, 0.35882f, 0.33314f, 1};
    static constexpr Color cardOutlineColor2 = cardOutlineColor.WithAlpha(0.15f);

    virtual void InitCardSettings(const CardSettings& settings) = 0;

protected:
    ~ICard() = default;
};

// A summoning card. It is dealt, flipped and then burnt away, each when its flag is set and the last clip is over.
class Card : public Component, public ICard {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void InitCardSettings(const CardSettings& settings) override;
    // Copies a picture onto the card, with its palette, scale and colour.
    void InitSpriteRenderer(SpriteRenderer* parentRenderer, std::optional<Vec2> offset = {}, Entity* entity = nullptr,
                            int paletteIndexOverride = -1);
    void InitElement();
    // The clips call these two.
    void InitCardBack();
    void InstantiateObj();

    Ref<Animator> anim;
    Ref<SpriteRenderer> entitySpriteRenderer;
    std::vector<Ref<SortSpriteLayer>> spriteSorters;

    bool playAltSpawn = false;
    bool autoPlaySpawn = true;
    bool autoPlayFlip = false;
    bool autoPlaySummon = false;
    bool disableShadow = false;
    bool autoAdjustYPos = false;
    int qualityOverride = -1;  // From 1 up the card has its second design; -1 takes the entity's quality.

    Ref<Entity> entityScript;
    Ref<SceneObject> objRef;
    ElementType element = ElementType::Neutral;

private:
    void CopyMaterial(SpriteRenderer& parentRenderer, Entity* entity, int paletteIndexOverride);

    bool spawnPlayed = false, flipPlayed = false;
};

// Summons a large enemy: four cards are dealt in a square, flipped in turn, and burnt together.
class MultiCard : public Component, public ICard {
public:
    static const ::Template* Template();
    static constexpr std::string_view validEnemies[] = {"Coffin",     "MovingStatue",  "GhoulLarge",  "SuperArcher",
                                                        "SuperBlob",  "SuperLancer",   "SuperKnight", "SuperMage",
                                                        "SuperRogue", "SuperSummoner", "SuperCoffin"};

    void Start() override { StartRoutine(Summon()); }
    void InitCardSettings(const CardSettings& given) override { settings = given; }

private:
    Routine Summon();
    void Spawn(Vec2 offset);
    bool AllCardsAtRest() const;

    CardSettings settings;
    std::vector<Ref<Card>> cards;
};

// The card of a signature arcana, which hovers over its caster for a while.
class OverdriveCard : public Component {
public:
    void Bind(Fields& f) override;
    void OnEnable() override { durationStarted = fadeAnimPlayed = false; }
    void Update() override;

    void ForceFadeOut();
    void DisableCard();

    bool destroyOnDisable = true;
    float durationTime = 1;
    Ref<SpriteRenderer> iconSpriteRenderer, iconBurstSpriteRenderer;

private:
    int durationStopwatchID = noTimer;
    bool durationStarted = false, fadeAnimPlayed = false;
};
