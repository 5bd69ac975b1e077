#pragma once

#include <vector>

#include "core/element_type.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "player/player.h"

class Fields;
class Image;
class SceneObject;
class ScrollView;
class Sprite;
class Template;
class Text;

// One element on the store's wheel; its button marks it pressed.
class ElementEntryUI : public Component {
public:
    void Bind(Fields& f) override;
    void ElementSelected() { wasPressed = true; }

    ElementType element = ElementType::Fire;
    bool wasPressed = false;
};

// The wheel of the elements of a player's arcana. The stick points at one; the cursor jumps onto it.
class ElementSelectionUI : public Component {
public:
    static const Template* EntryTemplate();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    // Counts the player's arcana by element and lays the elements out clockwise from the top.
    void LoadElements();

    Ref<Player> currentPlayer;
    bool hasFocus = false;
    bool elementClicked = false;
    Vec2 cursorOrigin;
    OrderedMap<ElementType, int> elementCounts, elementTotals;
    std::vector<std::pair<Vec2, Ref<SceneObject>>> elementEntryLocations;
    std::vector<Ref<ElementEntryUI>> elementEntriesList;
    Ref<SceneObject> elementsParent;
    Ref<SceneObject> cursorTrans;
    Ref<Text> elementTitleText, elementDescriptionText;
    OrderedMap<std::string, const Sprite*> elementSprites;
    const Sprite *chaosSprite = nullptr, *fireSprite = nullptr, *waterSprite = nullptr, *airSprite = nullptr,
                 *lightningSprite = nullptr, *earthSprite = nullptr;
    Vec2 cursorVector;
    Ref<SceneObject> selectedElement;

private:
    void FindChildren();
    void ShowNoSelection();

    bool childrenFound = false;
};

// One arcana of the store's grid; its button marks it pressed.
class SkillEntryUI : public Component {
public:
    void Bind(Fields& f) override;
    void SkillSelected() { wasPressed = true; }

    Ref<Player::SkillState> skill;
    bool wasPressed = false;
};

// The arcana of one element in rows of three, with their levels and the price of the next one. Three rows show at a
// time, and the list scrolls with the selection.
class SkillSelectionUI : public Component {
public:
    static constexpr Color defaultColor{0.863f, 0.804f, 0.588f, 1};
    static constexpr Color selectedColor{0.6f, 0.6f, 0.6f, 1};

    static const Template* EntryTemplate();
    // The words of an arcana's level and of the price of its next one.
    static std::string LevelText(const Player::SkillState& skill);
    static std::string PriceText(const Player::SkillState& skill);

    void Start() override;
    void Update() override;

    void LoadSkills(bool keepPosition);
    void SelectSkill(int index);
    // Writes an entry's level and price anew.
    void UpdateSkill(const Player::SkillState& skill);

    Ref<Player> currentPlayer;
    bool hasFocus = false;
    bool skillClicked = false;
    std::string elementType;
    const Sprite* elementSprite = nullptr;
    Ref<Player::SkillState> selectedSkill;
    Ref<Text> TitleText;
    Ref<Image> TitleIcon;
    Ref<SceneObject> skillsParent;
    Ref<ScrollView> skillsScrollRect;
    std::vector<Ref<Player::SkillState>> elementSkillList;
    std::vector<std::pair<Ref<Player::SkillState>, Ref<SceneObject>>> skillsList;
    std::vector<Ref<SkillEntryUI>> skillEntriesList;
    int skillsPerRow = 3, skillsPerColumn = 3;
    int currentIndex = 0, prevIndex = 0;
    Vec2 cursorVector;
    bool inputReceived = false;

private:
    void FindChildren();
    void FillEntry(const Player::SkillState& skill, SceneObject& entry) const;
    void PlaceEntry(SceneObject& entry, int index, int rows) const;
    void HandleStick();

    bool childrenFound = false;
};
