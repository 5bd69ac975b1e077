#pragma once

#include <array>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "player/player.h"
#include "ui/store/main_window.h"

class Fields;
class Image;
class Text;

// What the store offers for the chosen arcana: buy its next level, equip it, read about it and, once it is at the
// highest level, make it the ultimate. An option that cannot be taken now is grey, and the highlight passes over it.
class OptionsWindowUI : public Component {
public:
    static constexpr Color whiteColor = Color::White;
    static constexpr Color greenColor{0, 1, 0, 1};
    static constexpr Color greyColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr int maxOptionCount = 4;

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    void LoadMenu(Player::SkillState* skill, bool keepPosition);
    // Buys the next level from the shared gold.
    bool BuySkill(Player::SkillState& skill);
    void SelectOption(int index);
    void OptionClicked(int index);
    void MakeSelectionTransparent();
    int ChangeIndex(int index, bool forward) const;
    bool IsGrey(int index) const;

    Ref<Player> currentPlayer;
    bool hasFocus = false;
    MainWindow::Option selectedOption = MainWindow::Option::Buy;
    bool optionWasClicked = false;
    Ref<Image> skillIcon;
    Ref<Text> skillName;
    bool isMaxed = false;
    bool isUltimate = false;
    std::array<Ref<Image>, maxOptionCount> optionsList;
    std::array<Ref<Text>, maxOptionCount> optionsListText;
    Color maxedColor, transparentColor;
    bool inputReceived = false;
    Vec2 cursorVector;
    int currentIndex = 0, prevIndex = 0, originalIndex = 0;
    int optionsCount = 3;
    bool objectsSet = false;

private:
    static constexpr Vec2 frameSize{150, 120};
    static constexpr float ultimateRowHeight = 19;

    void SetObjects();
    void HandleStick();
};

// The details of the chosen arcana: its level, the price of the next one and what it does.
class SkillInfoWindowUI : public Component {
public:
    void LoadInfo(const Player::SkillState& skill);

    bool hasFocus = false;
    Ref<Image> skillIcon;
    Ref<Text> skillName, skillLevel, skillDescription, goldCost;
};

// The player's six slots, each under the button that casts it: pressing one puts the arcana there. After a choice
// the window holds still for a moment and then reports that it is done.
class EquipWindowUI : public Component {
public:
    static constexpr Color equippedColor{1, 0.8f, 0, 1};
    static constexpr float equippedWaitTime = 0.5f;

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    void LoadEquipWindow(Player::SkillState* skill, bool fresh);
    // Names each slot by its button on the device in use.
    void ShowSlotButtons();
    // Makes a slotted arcana the only ultimate, or takes the title from the one that has it. False when the arcana is
    // in no slot.
    bool DesignateUltimate(Player::SkillState& skill);
    // A click or tap on a slot's frame counts as its button.
    void SlotClicked(int slot);

    Ref<Player> currentPlayer;
    Ref<Player::SkillState> skillToEquip;
    bool skillEquipped = false;
    bool equipAsUlt = false;
    bool equippingFinished = false;
    Ref<Image> equippedIcon;
    int equippedStopwatchID = -1;
    bool uiButtonRefsFound = false;
    std::array<Ref<Image>, Player::maxSkillCount> buttonImages;
    Ref<Text> titleSkillText;
    Ref<Image> titleSkillIcon;
    Ref<Text> hint;
    bool clicksCount = false;

private:
    void Equip(int slot);

    int clickedSlot = -1;
};
