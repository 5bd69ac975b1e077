/*
 * Runs one player's lower interface: the cooldown bar and two sets of gear menus, one for keys and
 * pads and one for touch. Awake finds the panels and links them, Claim ties them to a player, and
 * Release closes them and lets the player go. Update leads each frame to HandleEquipMenu, which
 * opens and closes the first set through SetEquipMenuStatus, while IfActiveTouchMes and
 * CloseTouchMes do so for the touch set and pause the game meanwhile. Each way of opening checks
 * that the other set is closed.
 */
#include "ui/hud/lower_hud.h"

#include "core/fsm/fsm.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "player/player.h"
#include "services/widgets/my_button.h"
#include "ui/gear/equip_menu.h"
#include "ui/gear/inventory_menu.h"
#include "ui/gear/outfit_menu.h"
#include "ui/gear/touch_equip_menu.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(LowerHUD);

void LowerHUD::Awake() {
    cooldownUI = Find<CooldownUI>("CooldownUI");
    cooldownUI->stockSkill = stockSkill = Find<StockSkillUI>("StockSkill");

    equipMenu = Find<EquipMenu>("EquipMenu");
    inventoryMenu = Find<InventoryMenu>("InventoryMenu");
    outfitMenu = Find<OutfitMenu>("OutfitMenu");
    infoWindow = Find("Info");
    infoText = Find<Text>("Info/InfoText");
    TextManager::AddUIRef("playerMenu-infoTitle", Find<Text>("Info/TitleBar/Text"));
    TextManager::AddUIRef("", infoText);
    infoWindow->SetActive(false);

    touchMes = Find("TouchMes");
    btnCloseTouchMes = touchMes->Find<Button>("BtnClose");
    infoTextTouch = touchMes->Find<Text>("Info/InfoText");
    inventoryMenuTouch = touchMes->Find<InventoryMenu>("InventoryMenu");
    equipMenuTouch = touchMes->Find<TouchEquipMenu>("EquipMenu");
    outfitMenuTouch = touchMes->Find<OutfitMenuTouch>("OutfitMenu");
    TextManager::AddUIRef("playerMenu-infoTitle", touchMes->Find<Text>("Info/TitleBar/Text"));
    TextManager::AddUIRef("playerMenu-infoTip", touchMes->Find<Text>("InfoTip"));
    TextManager::AddUIRef("playerMenu-drop", touchMes->Find<Text>("InventoryMenu/TitleBar/Button/Text"));
    TextManager::AddUIRef("", infoTextTouch);

    // The panels call on one another directly, so each set is linked up within itself and shares
    // one info text: `infoText` here and `infoTextTouch` below.
    equipMenu->outfitMenu = outfitMenu;
    equipMenu->inventoryMenu = inventoryMenu;
    equipMenu->infoText = infoText;
    inventoryMenu->equipMenu = equipMenu;
    inventoryMenu->outfitMenu = outfitMenu;
    inventoryMenu->infoText = infoText;
    inventoryMenu->equipMenuTouch = equipMenuTouch;
    outfitMenu->equipMenu = equipMenu;
    outfitMenu->inventoryMenu = inventoryMenu;
    outfitMenu->infoText = infoText;

    equipMenuTouch->outfitMenuTouch = outfitMenuTouch;
    equipMenuTouch->inventoryMenu = inventoryMenuTouch;
    equipMenuTouch->infoText = infoTextTouch;
    inventoryMenuTouch->equipMenuTouch = equipMenuTouch;
    inventoryMenuTouch->outfitMenuTouch = outfitMenuTouch;
    inventoryMenuTouch->infoTextTouch = infoTextTouch;
    outfitMenuTouch->equipMenuTouch = equipMenuTouch;
    outfitMenuTouch->inventoryMenu = inventoryMenuTouch;
    outfitMenuTouch->infoText = infoTextTouch;

    btnCloseTouchMes->onClick.Add(this, &LowerHUD::CloseTouchMes);
    // Switched off before Release, which would otherwise take the touch menu for open and go
    // through SetClose, leaving menus that were never loaded.
    touchMes->SetActive(false);
    equipMenu->Object().SetActive(false);
    Release();
}

void LowerHUD::Claim(Player* newPlayer) {
    player = newPlayer;
    stockSkill->Claim(player);
    cooldownUI->Claim(player);
    equipMenu->player = player;
    equipMenu->parentHUD = this;
    // While this is false, ExitMenu and Release are not called on the equip menu, so the closing
    // call on the next line does not try to leave a menu that this player has not opened.
    equipMenu->referencesFound = false;
    SetEquipMenuStatus(false);
    // The first player's interface is shown and hidden through PlayInterface; any other sets its
    // own visibility directly.
    if (this == GameUI::P1Hud) return PlayInterface::SetLowerHud(true);
    SetVisibleStatus(true);
}

void LowerHUD::Release() {
    // Comes first, while the player is still set, since closing ends the pause and leaves the
    // touch menu. A template skips it.
    if (!Object().IsTemplate() && touchMes && touchMes->IsActiveSelf()) SetClose();
    player = nullptr;
    cooldownUI->Release();
    stockSkill->Release();
    if (equipMenu->referencesFound) equipMenu->Release();
    equipMenu->player = nullptr;
    equipMenuTouch->player = nullptr;
    if (this == GameUI::P1Hud) return PlayInterface::SetLowerHud(false);
    SetVisibleStatus(false);
}

// Chinese, Japanese and Korean read badly when shrunk, so their texts keep their size.
void LowerHUD::SetInfoSizing() {
    using enum Language;
    const Language language = TextManager::currentLanguage;
    const bool fit =
        language != Chinese && language != ChineseTraditional && language != Japanese && language != Korean;
    infoText->bestFit = infoTextTouch->bestFit = fit;
}

void LowerHUD::SetVisibleStatus(bool show) {
    // Worked out at each showing, so a language changed while this was hidden takes effect.
    if (show) SetInfoSizing();
    Object().SetActive(show);
}

void LowerHUD::Update() {
    // HandleEquipMenu uses the player and the device without checking them again.
    if (!player || !player->inputDevice) return;
    HandleEquipMenu();
}

bool LowerHUD::MenuAvailable() const {
    if (!player || !player->Enabled()) return false;
    const std::string& state = player->fsm->CurrentStateName();
    // Paused is allowed so that an open menu stays open and can still be closed in that state;
    // HandleEquipMenu refuses to open one there.
    return state == "Idle" || state == "Run" || state == "Paused";
}

void LowerHUD::HandleEquipMenu() {
    if (!equipMenuAllowed) {
        if (equipMenuActive) SetEquipMenuStatus(false);
        return;
    }
    if ((player->inputDevice->GetButtonDown("EquipMenu") || closeMenu) && MenuAvailable()) {
        if (equipMenu->Object().IsActiveSelf())
            SetEquipMenuStatus(false);
        else if (!player->IsInState("Paused") && !TouchMesOpen())
            SetEquipMenuStatus(true);
    }
    // Checked apart from the button above, so that a player who leaves the three allowed states
    // loses the menu in that same frame, whatever was pressed.
    if (equipMenuActive && (player->inputDevice->GetButtonUp("Cancel") || !MenuAvailable() || closeMenu))
        SetEquipMenuStatus(false);
}

void LowerHUD::SetEquipMenuStatus(bool status) {
    // The menus fill the middle of the screen and show every slot, so the bar under them steps aside while they are
    // open.
    const bool barShown = !(status && player);
    cooldownUI->Object().SetActive(barShown);
    stockSkill->Object().SetActive(barShown && !ActionsController::Instance().IsTouchMode());
    // Calling this again while the menu is open loads the panels anew, but the corner buttons are
    // hidden only on the first opening.
    if (status && player) {
        // Its info window reaches the corner where the button that brings the touch controls back waits.
        if (!equipMenuActive) Menus::ShowCornerButtons(false, false);
        equipMenu->Object().SetActive(true);
        equipMenu->LoadEquipMenu(true);
        inventoryMenu->LoadMenu(player);
        outfitMenu->LoadMenu(player);
        infoWindow->SetActive(true);
        equipMenuActive = true;
        // Its info window reaches over the corner map too, which would show in a sliver above it.
        PlayInterface::Cover(*equipMenu, PlayInterface::cornerMapOnly);
        return;
    }
    // Only a menu that was open brings the buttons back. Claim calls this with the menu closed,
    // and must not show buttons that something else has hidden.
    if (equipMenuActive) Menus::ShowCornerButtons(true);
    PlayInterface::Uncover(*equipMenu);
    // Has to run before `equipMenuActive` is cleared below, as it is told whether the menu was
    // really open.
    if (equipMenu->referencesFound) equipMenu->ExitMenu(equipMenuActive);
    equipMenu->Object().SetActive(false);
    inventoryMenu->ExitMenu();
    outfitMenu->ExitMenu();
    infoWindow->SetActive(false);
    equipMenuActive = false;
    // The request to close is spent here; left set, it would close the next menu as soon as it
    // opened.
    closeMenu = false;
}

void LowerHUD::SetEquipMenuAllowed(bool allowed) {
    equipMenuAllowed = allowed;
    // Closes at once rather than at the next Update, which does nothing without a player or a
    // device.
    if (!allowed && equipMenuActive) SetEquipMenuStatus(false);
}

bool LowerHUD::TouchMesOpen() const { return touchMes && touchMes->IsActiveSelf(); }

// Works as a toggle: a call while the touch menu is open tries to close it.
void LowerHUD::IfActiveTouchMes() {
    if (TouchMesOpen()) return CloseTouchMes();
    if (!equipMenuAllowed || !MenuAvailable() || equipMenuActive) return;
    SetInfoSizing();
    touchMes->SetActive(true);
    inventoryMenuTouch->LoadMenu(player);
    outfitMenuTouch->LoadMenu(player);
    // The touch menu gets its player at each opening, whereas the other equip menu gets its own in
    // Claim.
    equipMenuTouch->player = player;
    equipMenuTouch->parentHUD = this;
    equipMenuTouch->LoadEquipMenu(true);
    // This and the next three calls are undone one for one in CloseTouchMes, so a step added here
    // needs its counterpart there.
    ActionsController::Instance().ShowUI(false);
    GameUI::Instance()->TurnBtnConfig(false);
    Pause(true);
    GameUI::Instance()->IfShowBack(false);
    // Its panels reach over the corner map, which would show around them.
    PlayInterface::Cover(*equipMenuTouch, PlayInterface::cornerMapOnly);
}

// Refused while an arcana is being dragged.
void LowerHUD::CloseTouchMes() {
    if (equipMenuTouch->currentSelect) return;
    equipMenuTouch->ExitMenu(true);
    touchMes->SetActive(false);
    PlayInterface::Uncover(*equipMenuTouch);
    ActionsController::Instance().ShowUI(true);
    GameUI::Instance()->TurnBtnConfig(true);
    Pause(false);
    GameUI::Instance()->IfShowBack(true);
}

// Closes whichever menu is open and cannot be refused: a selection still held is dropped, where
// CloseTouchMes would turn back.
void LowerHUD::SetClose() {
    if (equipMenuActive) SetEquipMenuStatus(false);
    // Read before the object is switched off, since TouchMesOpen goes by its active state. The
    // pause is lifted only if the menu was open, so that one begun elsewhere is left alone.
    const bool wasOpen = TouchMesOpen();
    touchMes->SetActive(false);
    PlayInterface::Uncover(*equipMenuTouch);
    if (wasOpen) {
        equipMenuTouch->currentSelect = nullptr;
        equipMenuTouch->ExitMenu(true);
        Pause(false);
    }
}

void LowerHUD::Pause(bool pause) { Menus::FreezeUnlessNetworked(pause); }

// The map button stands in for a touch of the skip button, and its picture at the button's side says so.
void LowerHUD::SkipTutorial() {
    const Ref<MyButton> skip = GameUI::Instance()->btnBack;
    // While the skip button is hidden, the map button must not press it.
    if (!skip->Object().IsActive()) return;
    if (const Ref<Image> glyph = skip->Find<Image>("Glyph")) {
        // Without a controller the sprite is null, which hides the glyph below.
        const Sprite* sprite =
            Menus::IsController() ? GameUI::GetInputSprite(player->inputDevice.get(), "Map") : nullptr;
        glyph->sprite = sprite;
        glyph->Object().SetActive(sprite != nullptr);
    }
    if (player->inputDevice->GetButtonDown("Map")) skip->OnPointerDownEvent();
}
