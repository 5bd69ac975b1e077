#pragma once

#include <array>

#include "core/directions.h"
#include "core/element_type.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "ui/menus/player_ui_base.h"
#include "ui/spellbook/spell_book_ui.h"

class Animator;
class Fields;
class Image;
class PlayerInput;
class SceneObject;
class Sprite;
class Text;

// A page of the spell book. While it slides, the book takes no input.
class SBPlayerUI : public PlayerUIBase {
public:
    void Awake() override;
    void Start() override;

    // For a direction, whether the hold-to-repeat lets it move now; no direction re-arms the first press.
    bool PreHandleSelection(InputDirection inputDir);
    // A move was made: its sound, and the wait before the next.
    void PostHandleSelection();

    Ref<SpellBookUI> sbRef;
    std::string transitionID = "spellBookTransition";

protected:
    void PreToggleOverTime() override;
    void PostToggleOverTime() override;

    bool navDelayReset = true;
    Stopwatch navTimer{0.25f}, autoNavTimer{0.125f};
};

// The four arcana of the build, by kind, and the way into all of them.
class SBPlayerPageUI : public SBPlayerUI {
public:
    static constexpr int maxPlayerCardCount = 4;
    static constexpr Color unSelectedColor{0.25f, 0.25f, 0.25f, 1};

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void SetHighlightedCard(int cardIndex);
    void Load(Player& player, const OrderedMap<SkillEquipType, int>& playerSkillSlots);
    void ShowPrompts(PlayerInput* device);
    void SetAllSkillsFocused(bool focused);

    struct Card {
        Ref<SceneObject> object;
        Ref<Animator> animator;
        Ref<Image> background, highlight, newMarker, icon;
        Ref<Text> typeText;
    };
    std::array<Card, maxPlayerCardCount> cards;

private:
    Ref<SceneObject> allSkillsFocusedObj, allSkillsUnfocusedObj;
    Ref<Image> selectPrompt, cancelPrompt;
};

// The six elements, with how many of their arcana the player owns.
class SBElementPageUI : public SBPlayerUI {
public:
    void Awake() override;

    void SetElementEntries();
    void SetElementCounts(Player& player);
    void HandleElementSelection(PlayerInput& inputDev);

    ElementType currentElement = ElementType::Fire;
    int currentElementIndex = 0;
    bool loaded = false;

private:
    struct Entry {
        Ref<SceneObject> icon, selectedIcon;
        Ref<Image> newMarker;
        Ref<Text> text, counter;
    };
    OrderedMap<ElementType, Entry> entries;
    Ref<SceneObject> selectionBGTrans;
};

// Twelve cards of one element's arcana, plain or signature.
class SBSpellPageUI : public SBPlayerUI {
public:
    static constexpr int MaxSpellCount = 12;

    void Awake() override;
    void SetArcanaType(bool isOverdrive);

    struct Card {
        Ref<SceneObject> slot, card;
        Ref<Image> front, icon, newMarker;
    };
    std::array<Card, MaxSpellCount> cards;
    Ref<SceneObject> pageBG;

private:
    std::array<const Sprite*, 2> arcanaFrontSprites{};
};

// One arcana: its neighbours in the list, its name, what it does and its kinds.
class SBCardInfoPageUI : public SBPlayerUI {
public:
    void Awake() override;

    void UpdateInfoCards(const std::vector<Ref<Player::SkillState>>& list, SkillEquipType kind);
    void UpdateTabs(ElementType newElement, SkillEquipType kind, bool forceHide);
    void SetSkillFlagImages(const Player::SkillState* skill);
    void UpdateArcanaType(const Player::SkillState* skill);
    void ShowMiniElement(ElementType element, bool shown);
    void PlayArrow(std::string_view clip);

    struct Card {
        Ref<SceneObject> object;
        Ref<Image> overdriveImage, icon, newMarker;
    };
    std::array<Card, SpellBookUI::maxInfoCardCount> cards;
    Ref<Text> titleText, descText;
    Ref<Image> swapPrompt, backPrompt;
    Ref<SceneObject> pageBG, selectArrowsObj, eleTabsObj, eleTabsSelObj, arcanaTypesObj;
    OrderedMap<ElementType, Ref<SceneObject>> eleTabDict, eleTabSelDict, miniEleIconDict;
    OrderedMap<ElementType, Ref<Image>> eleNewTabDict;
    int currentSpellIndex = -1;
    bool isSignatureType = false;

private:
    Ref<Animator> arrowAnim;
    OrderedMap<SkillEquipType, Ref<SceneObject>> equipTypeDict;
    std::array<Ref<Image>, SpellBookUI::MaxSkillFlags> skillFlags;
};

// The card that flies from the details onto the build when an arcana is equipped. Its clips may change its face.
class SpellBookArcana : public Component {
public:
    void Bind(Fields& f) override;
    void SetBG(int spriteIndex);
    void SetIcon(int spriteIndex) { SetBG(spriteIndex); }

private:
    std::vector<const Sprite*> arcanaBGImages;
    Ref<Image> arcanaImg;
};
