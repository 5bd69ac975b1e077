/*
 * Shows the name and palette of the worn outfit from LoadMenu until ExitMenu, and passes the focus
 * between this panel and its neighbours. Both kinds of SwapFocus end in SetFocus, which switches
 * the border and, when the focus arrives, writes the info text. LoadMenu has to come first:
 * without a player, SetFocus still moves the border but writes no text.
 */
#include "ui/gear/outfit_menu.h"

#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "ui/gear/equip_menu.h"
#include "ui/gear/equip_menu_base.h"
#include "ui/gear/inventory_menu.h"
#include "ui/gear/touch_equip_menu.h"

REGISTER_COMPONENT(OutfitMenu);
REGISTER_COMPONENT(OutfitMenuTouch);

void OutfitPanel::Awake() {
    selectionObj = Find("SelectionBorder");
    outfitText = Find<Text>("OutfitName");
    outfitImage = Find<Image>("OutfitIcon");
    TextManager::AddUIRef("", outfitText);
    if (const Ref<Text> title = Find<Text>("Title")) TextManager::AddUIRef("playerMenu-outfitTitle", title);
    selectionObj->SetActive(false);
    Object().SetActive(false);
}

void OutfitPanel::LoadMenu(Player* givenPlayer) {
    player = givenPlayer;
    const Outfit* outfit = player->equippedOutfit.get();
    // With no outfit object equipped, the name and the palette come from the player's own ID and
    // colour index.
    outfitText->SetText(TextManager::GetOutfitName(outfit ? outfit->outfitID : player->outfitID));
    outfitImage->GetMaterial().paletteIndex =
        static_cast<float>(outfit ? outfit->outfitColorIndex : player->outfitColorIndex);
    Object().SetActive(true);
}

void OutfitPanel::ExitMenu() {
    Object().SetActive(false);
    selectionObj->SetActive(false);
    hasFocus = false;
    player = nullptr;
}

void OutfitPanel::SetFocus(bool status, int) {
    hasFocus = status;
    selectionObj->SetActive(status);
    // Marks the stick as held, so that the push that brought the focus here does not also hand it
    // back.
    stickLatch.held = true;
    if (!status || !player || !infoText) return;
    const Outfit* outfit = player->equippedOutfit.get();
    // Emptied, so that what the window told before does not stay up.
    if (!outfit) return infoText->SetText("");
    infoText->SetText(Format("[<color=#FFCC00>{}</color>]\n{}", TextManager::GetOutfitName(outfit->outfitID),
                             outfit->GetDescription(true)));
}

// Only a push down does anything: it hands the focus back.
void OutfitPanel::Update() {
    if (!player || !hasFocus || !player->inputDevice) return;
    if (stickLatch.Move(player->inputDevice->GetMoveVector(), true)) SwapFocus(false);
}

void OutfitMenu::SwapFocus(bool status) {
    SetFocus(status, -1);
    if (!ActionsController::Instance().IsTouchMode()) {
        if (equipMenu) equipMenu->SetFocus(!status, -1);
        if (inventoryMenu) inventoryMenu->SetFocus(false, -1);
    }
}

// Only taking the focus touches the neighbours. Losing it stops here, so TouchEquipMenu::SwapFocus
// can call this with false without the call coming back to it.
void OutfitMenuTouch::SetFocus(bool status, int index) {
    OutfitPanel::SetFocus(status, index);
    if (!status) return;
    if (equipMenuTouch) equipMenuTouch->SetFocus(false, -1);
    if (inventoryMenu) inventoryMenu->SetFocus(false, -1);
}
