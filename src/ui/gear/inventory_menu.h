#pragma once

#include <array>

#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "ui/gear/equip_menu_base.h"

class Button;
class EquipMenu;
class Image;
class InventoryMenuItemEntry;
class Item;
class OutfitMenu;
class OutfitMenuTouch;
class Player;
class SceneObject;
class Sprite;
class Text;
class TouchEquipMenu;

// The grid of the relics that a player holds, in rows of six. The cursor shows each relic in the info window;
// Interact or the drop button leaves one on the floor, and Confirm puts on a hat. One class serves the gamepad menu
// and the touch panel, and follows the device in use.
class InventoryMenu : public Component {
public:
    static constexpr int maxShown = 30;

    struct InventoryItemEntry {
        std::string itemID;
        Ref<SceneObject> rectTrans;
        Ref<Image> image;
        Ref<InventoryMenuItemEntry> entryScript;
    };

    // The menu that shows this player's relics now, if one is open.
    static Ref<InventoryMenu> OpenFor(const Player& player);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void LoadMenu(Player* givenPlayer);
    void ExitMenu();
    void SetFocus(bool status, int incomingIndex);
    void SwapFocus(bool takeFocus, bool giveNavIndex);
    void ItemSelected(int index);
    void DropItem();
    void SelectItem(int index);
    void ifShowDropItemBtn(bool show);
    bool HasFocus() const { return hasFocus; }
    int ItemCount() const { return itemCount; }
    int NavigationIndex() const { return navigationIndex; }

    Ref<OutfitMenu> outfitMenu;
    Ref<EquipMenu> equipMenu;
    Ref<Text> infoText;
    Ref<OutfitMenuTouch> outfitMenuTouch;
    Ref<TouchEquipMenu> equipMenuTouch;
    Ref<Text> infoTextTouch;

private:
    static bool DropsAreOff();
    // While this screen is open, the player's row of relics under its bar waits out of sight.
    void ShowStatusRow(bool shown) const;
    void Navigate();
    void Pulse();
    void DropSelected();
    void SetItemFlagImages(const Item* item);
    EquipMenuBase* PartnerEquipMenu() const;

    std::vector<InventoryItemEntry> itemEntries;
    std::vector<std::string> givenItemList;
    int itemCount = 0;
    Ref<Player> player;
    std::string infoString;
    bool hasFocus = false;
    int columnCount = 6;
    int navigationIndex = 0;
    MenuStickLatch stickLatch;
    Ref<SceneObject> itemArea, selectionTrans;
    Ref<Image> selectionBorder;
    Color selectionColor;
    bool fadeOut = false;
    Shared<Item> selectedItem;
    Ref<Button> dropItemBtn;
    std::array<const Sprite*, 3> itemFlagSprites{};
    int itemFlagIndex = -1;
};

// One relic of the grid: a tap or a click on it selects it.
class InventoryMenuItemEntry : public Component, public PressHandler {
public:
    void OnPointerClick(const PointerEvent&) override { Selected(); }
    void Selected();

    Ref<InventoryMenu> parentInventoryMenu;
    int index = -1;
};
