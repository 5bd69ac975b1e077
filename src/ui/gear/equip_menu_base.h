#pragma once

#include <array>
#include <optional>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "player/player.h"

class Image;
class InventoryMenu;
class LowerHUD;
class SceneObject;
class Text;
struct Vec2;

// How the in-run menus read a stick: a push past 0.3 moves once, and the next move waits until the stick is back under
// 0.2. Taking the focus sets it, so that a push still held from the other panel does not move at once.
struct MenuStickLatch {
    static constexpr float push = 0.3f, release = 0.2f;

    // The stick if it moves the cursor this frame, else none; a move plays its sound. With downOnly, other
    // directions are no push at all.
    std::optional<Vec2> Move(Vec2 stick, bool downOnly = false);

    bool held = false;
};

// What the gamepad and the touch equipment menus share: the six slots and the reserve, which arcana may take whose
// place, and how a swap is begun, refused and carried out. Slots 0 to 5 are the player's, slot 6 the reserve.
class EquipMenuBase : public Component {
public:
    static constexpr int maxSkillCount = Player::maxSkillCount;
    static constexpr int stockIndex = maxSkillCount;
    static constexpr Color skillToSwapColor{0, 1, 0, 1};
    static constexpr Color greyedFrame{0.5f, 0.5f, 0.5f, 1};
    static constexpr Color dimmed{0.5f, 0.5f, 0.5f, 0.5f};

    // True when the incoming arcana may not take the place of the one there: a basic arcana only replaces a basic one,
    // and nothing replaces a signature, basic or dash arcana. Either may be none.
    static bool IsSignificantSkill(const Player::SkillState* skillToReplace, const Player::SkillState* incomingSkill);
    static int ChangeHorizontalIndex(int navIndex, bool increment);

    // Ends a pending swap, hands the player back to the game and forgets the swap's source.
    void ExitMenu(bool playAudio);
    void Release();
    // A press on a slot: the next frame takes it as a Confirm there.
    virtual void SkillClicked(int slotNumber) = 0;
    virtual void SetFocus(bool status, int incIndex) = 0;
    virtual void SwapFocus(bool takeFocus, bool giveNavIndex, int givenMenu) = 0;
    virtual void SelectSlot(int index) = 0;
    bool HasFocus() const { return hasFocus; }

    Ref<Player> player;
    Ref<LowerHUD> parentHUD;
    Ref<InventoryMenu> inventoryMenu;
    Ref<Text> infoText;
    bool referencesFound = false;
    int navigationIndex = 0;
    bool currentlySwapping = false;
    int skillToSwapIndex = -1;
    Ref<Player::SkillState> skillToSwap;
    bool menuClicked = false;
    bool quickSwapCompleted = false;

protected:
    Player::SkillState* SkillAt(int index) const;
    bool HasStockSkill() const;
    // Shows each slot's icon, hides the reserve when there is none, and puts the cursor on the reserve or slot 0.
    void LoadSlots(bool resetIndices);
    // Reads a Confirm at the selected slot: begins a swap, carries it out, or refuses it.
    void ConfirmAtSelection();
    // While the menu's button is held, a slot's cast button exchanges that slot with the reserve. True when it took
    // the frame.
    bool HandleQuickSwap();
    // Shades what may not be chosen as the target of the pending swap.
    void DimRefusedTargets();
    // Greys the frames of the slots that hold a basic, dash or signature arcana.
    void PaintIdleFrames();
    void WriteInfoText();
    // The pulse of the selection, between 1 and 0.6 alpha.
    float Pulse();

    virtual void FindReferences() = 0;
    // After a swap through Confirm has been made: the HUD's slots follow.
    virtual void OnExchanged() { RefreshCooldownBar(); }
    void RefreshCooldownBar() const;
    virtual void OnExited() {}

    std::array<Ref<Image>, maxSkillCount + 1> skillIcons, skillBorders;
    Ref<SceneObject> stockSkillBar;
    bool hasFocus = false;
    float fadeAlphaValue = 1.0f;
    bool fadeOut = false;

private:
    void Exchange(int source, int target);
    void EndSwap();
};
