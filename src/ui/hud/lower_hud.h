#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class CooldownUI;
class EquipMenu;
class InventoryMenu;
class OutfitMenu;
class OutfitMenuTouch;
class Player;
class SceneObject;
class StockSkillUI;
class Text;
class TouchEquipMenu;

// The panel at the foot of the screen, which the first player of this device claims, with the equipment menus that it
// opens: the gamepad's beside the HUD, and on a touch screen a panel of its own that pauses the game.
class LowerHUD : public Component {
public:
    void Awake() override;
    void Update() override;

    void Claim(Player* newPlayer);
    void Release();
    void SetVisibleStatus(bool show);

    bool MenuAvailable() const;
    void SetEquipMenuAllowed(bool allowed);
    void SetEquipMenuStatus(bool status);
    // Opens or closes the touch equipment panel.
    void IfActiveTouchMes();
    // Closes every equipment menu, as when the device class changes.
    void SetClose();
    void Pause(bool pause);
    bool TouchMesOpen() const;
    // While the skip button shows, the claiming player's map button stands in for a touch of it.
    void SkipTutorial();

    Ref<Player> player;
    Ref<CooldownUI> cooldownUI;
    Ref<StockSkillUI> stockSkill;
    Ref<EquipMenu> equipMenu;
    Ref<InventoryMenu> inventoryMenu, inventoryMenuTouch;
    Ref<OutfitMenu> outfitMenu;
    Ref<OutfitMenuTouch> outfitMenuTouch;
    Ref<TouchEquipMenu> equipMenuTouch;
    bool equipMenuActive = false;
    bool equipMenuAllowed = true;
    bool closeMenu = false;

private:
    void HandleEquipMenu();
    void CloseTouchMes();
    void SetInfoSizing();

    Ref<SceneObject> infoWindow, touchMes;
    Ref<Text> infoText, infoTextTouch;
    Ref<Button> btnCloseTouchMes;
};
