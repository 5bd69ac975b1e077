#pragma once

#include <array>
#include <utility>
#include <vector>

#include "core/element_type.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "ui/spellbook/spell_book_rules.h"

class Button;
class Image;
class SceneObject;
class ScrollPageTool;
class SpellBookTouchCardUI;
class Template;
class Text;

// The details of the touch spell book: the grid of cards of one kind and element, with the chosen card's words.
class CardInfoPageUITouch : public Component {
public:
    static Ref<CardInfoPageUITouch> Instance() { return instance; }

    void Awake() override;

    void UpdateInfoCards(const SpellBookLists::SkillList& list, SkillEquipType kind);
    void UpdateTabs(ElementType newElement, SkillEquipType kind, bool forceHide);
    void SetSkillFlagImages(const Player::SkillState* skill);
    void UpdateArcanaType();
    void ShowElementTabs(const std::vector<std::pair<ElementType, SpellBookLists::SkillList>>& entries);
    void ShowMiniElement(ElementType element, bool shown);
    void SetTexts(const Player::SkillState* skill, bool signatureForm);

    std::vector<Ref<SpellBookTouchCardUI>> spellBookCards;
    int maxLen = 0;

private:
    static inline Ref<CardInfoPageUITouch> instance;
    Ref<Text> titleText, descText;
    Ref<SceneObject> content, selectArrowsObj, eleTabsObj, eleTabsSelObj, arcanaTypesObj;
    OrderedMap<ElementType, Ref<SceneObject>> eleTabDict, eleTabSelDict, miniEleIconDict;
    OrderedMap<ElementType, Ref<Image>> eleNewTabDict;
    std::array<Ref<Image>, 5> skillFlags;
    Ref<ScrollPageTool> scrollPageTool;
};

// One card of the touch book: a press selects it, a second press equips it.
class SpellBookTouchCardUI : public Component {
public:
    void Awake() override;
    void RefreshUI(Player::SkillState* skill, SkillEquipType kind);
    void CurrentClick();
    void SetSelected(bool selected);

    Ref<Player::SkillState> curSkill;
    SkillEquipType currentSkillEquipType = SkillEquipType::Basic;

private:
    Ref<Button> btnClick;
    Ref<SceneObject> selectBg, newMarker, overdriveImage;
    Ref<Image> spellIcon;
};

// The spell book of a touch screen: kind tabs, element tabs and a grid of cards on one screen, under the same
// rules as the gamepad book. While it is open the on-screen skill buttons tell the kind in each slot, and the
// chosen kind's button glows.
class SpellBookTouchUI : public Component, public SpellBookLists {
public:
    static constexpr float maxDistance = 4.0f;

    static Ref<SpellBookTouchUI> Instance() { return instance; }
    static const Template* Template();
    static std::string GetSkillType(const Player::SkillState& skill);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Activate(Player* givenPlayer, Vec2 givenPosition);
    void Deactivate();
    void ChooseKind(int kind);
    void ChooseElement(int elementIndex);
    void SwitchExternal();
    // A press on a card: a first one selects it, a second one equips it.
    void ConfirmSelected(SpellBookTouchCardUI& card);
    void Select(SpellBookTouchCardUI* card);

    bool isActive = false;
    Ref<Player> player;
    SkillEquipType playerInfoSelectedType = SkillEquipType::Basic;
    ElementType currentElement = ElementType::Fire;
    Ref<Player::SkillState> currentSkill;
    Vec2 activationPosition;
    bool ifChange = false;
    bool isExternal = false;
    Ref<SpellBookTouchCardUI> currentSpellBookTouchCard;

private:
    void Change();
    void LoadInfoPage();
    void ChangeElementType();
    void SetInfoElementType();
    void SetElementCounts();
    void ShowBgEnvironment();
    void ChangeShow();
    void BgActive(bool shown);
    void SkillTagHigh(SkillEquipType kind);
    void AssignPlayerSkill();
    void ShowEffect();
    void StopGlow();
    Routine StartBreathingLight(int slot);
    void StandClearOfSkillButtons();

    static inline Ref<SpellBookTouchUI> instance;
    Ref<CardInfoPageUITouch> infoPage;
    std::array<Ref<Button>, 4> kindTabs;
    std::array<Ref<Button>, elementCount> elementTabs;
    Ref<Button> btnClose, btnExternal;
    Ref<Text> currentElementCount;
    Color skillButtonBGColor{0, 1, 0, 1};
    RoutineHandle glow;
    int glowSlot = -1;
    Vec3 cardShowPosition;
    // The book's parts over its backdrop, each with its place in the template.
    std::vector<std::pair<Ref<SceneObject>, Vec2>> parts;
};

// Marks an object of the touch book's template; it does nothing.
class CheckWord : public Component {};
