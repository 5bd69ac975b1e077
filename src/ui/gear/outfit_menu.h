#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "ui/gear/equip_menu_base.h"

class EquipMenu;
class Image;
class InventoryMenu;
class Player;
class SceneObject;
class Text;
class TouchEquipMenu;

// The box above the arcana that shows the outfit worn, by name and in its colours; with the focus, the info window
// tells what it does. Nothing is changed here. The gamepad menu and the touch panel each have one.
class OutfitPanel : public Component, public PressHandler {
public:
    void Awake() override;
    void Update() override;
    void OnPointerClick(const PointerEvent&) override { SelectOutfit(); }

    void LoadMenu(Player* givenPlayer);
    void ExitMenu();
    virtual void SetFocus(bool status, int index);
    virtual void SwapFocus(bool status) = 0;
    void SelectOutfit() { SwapFocus(true); }
    bool HasFocus() const { return hasFocus; }

    Ref<InventoryMenu> inventoryMenu;
    Ref<Text> infoText;

protected:
    Ref<Player> player;
    bool hasFocus = false;

private:
    MenuStickLatch stickLatch;
    Ref<SceneObject> selectionObj;
    Ref<Text> outfitText;
    Ref<Image> outfitImage;
};

// That of the gamepad menu: down hands the focus back to the arcana.
class OutfitMenu : public OutfitPanel {
public:
    void SwapFocus(bool status) override;

    Ref<EquipMenu> equipMenu;
};

// That of the touch panel: a touch takes the focus from the arcana and the relics.
class OutfitMenuTouch : public OutfitPanel {
public:
    void SetFocus(bool status, int index) override;
    void SwapFocus(bool status) override { SetFocus(status, -1); }

    Ref<TouchEquipMenu> equipMenuTouch;
};
