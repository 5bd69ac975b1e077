/*
 * The two statics find the bar of a player by id and hand the call to its window; an id without a
 * bar is ignored. The window keeps its relics in an ordered map, and Rearrange redraws the whole
 * row from that map after each change, so the slots never need to be patched one at a time.
 */
#include "ui/hud/item_status_bar.h"

#include "engine/base/strings.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "game/sound/sounds.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/player_status_bar.h"

const ::Template* ItemStatusBar::Template() { return ::Template::Find("UI/ItemStatusBar"); }

REGISTER_COMPONENT(ItemStatusBar);

void ItemStatusBar::Bind(Fields& f) { f("defaultBG", defaultBG)("activeBG", activeBG); }

void ItemStatusBar::Awake() { itemWindow = ItemWindow(Object(), *this); }

void ItemStatusBar::UpdateItem(int playerID, const std::string& itemID, ItemState state) {
    if (ItemStatusBar* bar = PlayerStatusBar::ItemWindowOf(playerID)) bar->itemWindow.UpdateItem(itemID, state);
}

void ItemStatusBar::RemoveItem(int playerID, const std::string& itemID) {
    if (ItemStatusBar* bar = PlayerStatusBar::ItemWindowOf(playerID)) bar->itemWindow.RemoveItem(itemID);
}

// -- The window

void ItemStatusBar::ItemWindow::ItemInfo::SetInfo(std::string id, int slot, ItemState state) {
    itemID = std::move(id);
    index = slot;
    itemState = state;
}

void ItemStatusBar::ItemWindow::Initialize(SceneObject& slots, ItemStatusBar& owner) {
    for (int k = 0; k < maxItemCount; ++k) {
        ItemObj& slot = itemObjs[static_cast<size_t>(k)];
        // For a playerID of 1 the order is turned round: place 0 is Icon11 and place 11 is Icon0.
        // For other ids the numbers match.
        slot.obj = slots.Find(Format("Icon{}", playerID == 1 ? maxItemCount - 1 - k : k));
        // A slot whose object is not found keeps null images, and SetObjVars and Clear return
        // before they touch them.
        slot.iconImage = slot.obj ? slot.obj->Find<Image>("Icon") : nullptr;
        slot.iconBG = slot.obj ? slot.obj->Find<Image>("IconBG") : nullptr;
        slot.iconBorder = slot.obj ? slot.obj->Find<Image>("IconBorder") : nullptr;
        slot.parentItemStatusBar = &owner;
        slot.Clear();
    }
    itemsDict.clear();
}

void ItemStatusBar::ItemWindow::UpdateItem(const std::string& itemID, ItemState state) {
    ItemInfo* info = itemsDict.Find(itemID);
    if (!info) {
        info = &itemsDict[itemID];
        // The new entry already counts, so its slot is the count less one. It starts as Disabled
        // for the comparison below: a relic that arrives Ready plays its sound, while one that
        // arrives Disabled is silent.
        info->SetInfo(itemID, ItemsCount() - 1, ItemState::Disabled);
        Rearrange();
    }
    // A new relic that is Disabled leaves here, which is why it had to be drawn above already.
    if (info->itemState == state) return;
    info->itemState = state;
    switch (state) {
        case ItemState::Disabled: Sounds::PlayAudio("ItemDeactivate"); break;
        case ItemState::Ready: Sounds::PlayAudio("ItemReady"); break;
        case ItemState::Active: Sounds::PlayAudio("ItemActivate"); break;
    }
    Rearrange();
}

void ItemStatusBar::ItemWindow::RemoveItem(const std::string& itemID) {
    itemsDict.erase(itemID);
    Rearrange();
}

void ItemStatusBar::ItemWindow::Rearrange() {
    // Relics beyond the twelfth stay in the map undrawn. With thirteen, removing a shown one
    // brings the last into view.
    auto shown = itemsDict.begin();
    for (int i = 0; i < maxItemCount; ++i) {
        ItemObj& slot = itemObjs[static_cast<size_t>(i)];
        if (shown == itemsDict.end()) {
            slot.Clear();
            continue;
        }
        ItemInfo& info = shown->second;
        info.index = i;
        slot.SetObjVars(info.itemState, IconManager::GetItemIcon(info.itemID));
        ++shown;
    }
}

void ItemStatusBar::ItemWindow::ItemObj::SetObjVars(ItemState state, const Sprite* sprite) {
    if (!obj) return;
    itemState = state;
    obj->SetActive(true);
    // Without a picture the slot keeps the one it had.
    if (sprite) iconImage->sprite = sprite;
    const bool active = state == ItemState::Active;
    // Ready and Active share one icon colour; the background and the border tell them apart.
    iconImage->color = state == ItemState::Disabled ? disabledColor : readyColor;
    iconBG->sprite = active ? parentItemStatusBar->activeBG : parentItemStatusBar->defaultBG;
    iconBG->color = active ? activeBGColor : defaultBGColor;
    iconBorder->color = active ? activeBorderColor : defaultBorderColor;
}

void ItemStatusBar::ItemWindow::ItemObj::Clear() {
    itemState = ItemState::Disabled;
    if (!obj) return;
    // Emptied so that a later relic without a picture does not show the former one's.
    iconImage->sprite = nullptr;
    obj->SetActive(false);
}
