#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "ui/gear/equip_menu_base.h"

class Fields;
class Image;
class OutfitMenu;
class SceneObject;
class Sprite;
class Text;

// The equipment menu of a gamepad or the keyboard: the bar of six arcana and the reserve below it. Confirm picks an
// arcana up and puts it down elsewhere; up leads to the outfit and down to the relics.
class EquipMenu : public EquipMenuBase {
public:
    static constexpr int MaxSkillFlags = 5;

    void Bind(Fields& f) override;
    void Update() override;

    void LoadEquipMenu(bool resetIndices);
    void SetFocus(bool status, int incIndex) override;
    void SwapFocus(bool takeFocus, bool giveNavIndex, int givenMenu) override;
    void SelectSlot(int index) override;
    // Pointer handlers of the slot frames, for the keyboard scheme only.
    void SkillClicked(int slotNumber) override;
    void SkillHovered(int slotNumber);
    void SetUIButtonsToMatchInputDev();

    Ref<OutfitMenu> outfitMenu;
    // The row of kind flags under the info window, which the relics show their category in too.
    Ref<SceneObject> skillFlagsObj, dropPrompt;
    std::array<Ref<Image>, MaxSkillFlags> skillFlags;

private:
    void FindReferences() override;
    void OnExited() override;
    void OnExchanged() override;
    void Navigate();
    void SetSkillFlagImages(const Player::SkillState* skill);

    std::array<Ref<Image>, maxSkillCount> buttonImages;
    std::array<const Sprite*, 8> skillFlagSprites{};  // One for each kind of arcana.
    Ref<SceneObject> skillSelectedBorder, swapPrompt;
    Ref<Text> swapText;
    Ref<Image> swapButtonImage, dropButtonImage, selectionBorder;
    Color swapTextColor, selectionColor;
    MenuStickLatch stickLatch;
};
