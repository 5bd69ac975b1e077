/*
 * Shows the player's relics as a grid, moves a cursor over it, and drops the selected relic or
 * equips it if it is a headgear. LoadMenu copies the inventory into reusable entries and must run
 * before anything is selected; after a local drop it runs again. SelectItem is the common end of
 * stick moves, clicks and reloads, and sets navigationIndex and selectedItem, which the drop and
 * Confirm code then reads. SwapFocus trades the focus with the equipment menu, whose flag row and
 * drop prompt this menu also switches.
 */
#include "ui/gear/inventory_menu.h"

#include "core/assets/asset_lookup.h"
#include "core/util/collections.h"
#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/bases/headgear.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "ui/gear/equip_menu.h"
#include "ui/gear/equip_menu_base.h"
#include "ui/gear/outfit_menu.h"
#include "ui/gear/touch_equip_menu.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_status_bar.h"
#include "ui/hud/player_status_bar.h"

// Sent by both drop methods in networked play, on this side's own transport object.
NET_SENDS(TransportObject, SetPlayerDrop, (const std::string& itemID));

REGISTER_COMPONENT(InventoryMenu);
REGISTER_COMPONENT(InventoryMenuItemEntry);

namespace {

constexpr std::string_view scenesWithoutDrops[] = {"PlayerRoom", "Hub", "PlayerRoomTutorial"};

bool OnTouchScreen() { return ActionsController::Instance().IsTouchMode(); }

// Looked up on the first call and kept for later ones.
const Template* EntryTemplate() {
    static const Template* const entry = AssetLookup::Get("UI/InventoryUIItemEntry");
    return entry;
}

}  // namespace

Ref<InventoryMenu> InventoryMenu::OpenFor(const Player& player) {
    // Players are compared by address, and a menu that is not active doesn't count as open.
    for (const Ref<InventoryMenu>& menu : Scenes::FindComponents<InventoryMenu>())
        if (menu->player == &player && menu->Object().IsActive()) return menu;
    return nullptr;
}

bool InventoryMenu::DropsAreOff() { return Contains(scenesWithoutDrops, Scenes::Active()); }

void InventoryMenu::Awake() {
    itemArea = Find("ItemArea");
    selectionTrans = Find("SelectionBorder");
    selectionBorder = selectionTrans->Get<Image>();
    selectionColor = selectionBorder->color;
    // The order of the names matters: SetItemFlagImages uses the relic's category number as the
    // index into these sprites.
    for (int category = 0; const char* name : {"ItemFlagOffense", "ItemFlagDefense", "ItemFlagMisc"})
        itemFlagSprites[category++] = IconManager::GetRelicUISprite(name);
    TextManager::AddUIRef("playerMenu-relicsTitle", Find<Text>("TitleBar/Text"));
    if (const Ref<SceneObject> button = Find("TitleBar/Button")) {
        dropItemBtn = button->Get<Button>();
        dropItemBtn->onClick.Add(this, &InventoryMenu::DropItem);
        button->SetActive(false);
    }
    if (const Ref<SceneObject> empty = Find("EmptyText"))
        TextManager::AddUIRef("playerMenu-noRelics", empty->Get<Text>());
    selectionTrans->SetActive(false);
    Object().SetActive(false);
}

// The player must not be null. Entries are created when there are too few and are never destroyed:
// going from 5 relics to 3 leaves entries 3 and 4 hidden, with index -1 and no parent menu.
void InventoryMenu::LoadMenu(Player* givenPlayer) {
    player = givenPlayer;
    givenItemList = player->inventory->GetItemIDList();
    // Cutting the list here keeps itemCount within maxShown; relics beyond it can't be reached
    // from this grid.
    if (std::ssize(givenItemList) > maxShown) {
        Log::Warning("Items won't fit in inventory");
        givenItemList.resize(maxShown);
    }
    itemCount = static_cast<int>(givenItemList.size());
    while (std::ssize(itemEntries) < itemCount) {
        const Ref<SceneObject> entry = Instantiate(EntryTemplate(), {.parent = itemArea.Get()});
        itemEntries.push_back({"", entry, entry->Get<Image>(), entry->Get<InventoryMenuItemEntry>()});
        // The entry's own image stands in when the template has no Icon child.
        if (const Ref<Image> icon = entry->Find<Image>("Icon")) itemEntries.back().image = icon;
    }
    for (int index = 0; index < std::ssize(itemEntries); ++index) {
        InventoryItemEntry& entry = itemEntries[index];
        const bool shown = index < itemCount;
        entry.itemID = shown ? givenItemList[index] : "";
        entry.rectTrans->SetName(shown ? entry.itemID : "(None)");
        entry.rectTrans->SetLocalScale(Vec2(1, 1));
        entry.rectTrans->SetActive(shown);
        entry.entryScript->parentInventoryMenu = shown ? Ref<InventoryMenu>(this) : nullptr;
        entry.entryScript->index = shown ? index : -1;
        entry.image->SetEnabled(shown);
        if (shown) entry.image->sprite = IconManager::GetItemIcon(entry.itemID);
    }
    Object().SetActive(true);
    ShowStatusRow(false);
    if (const Ref<SceneObject> empty = Find("EmptyText")) empty->SetActive(itemCount == 0);
    ifShowDropItemBtn(false);
    if (itemCount == 0) {
        // Clearing the selection keeps DropItem and Confirm from acting on a relic of the former
        // list.
        selectedItem = nullptr;
        return SwapFocus(false, false);
    }
    // The cursor keeps its place across reloads where it can: 7 becomes 4 when 5 relics are left.
    SelectItem(std::min(navigationIndex, itemCount - 1));
}

void InventoryMenu::OnDisable() { ShowStatusRow(true); }

// The row of the relics that charge or run hangs below the player's bar, where this screen lays out its arcana.
void InventoryMenu::ShowStatusRow(bool shown) const {
    if (!player) return;
    if (ItemStatusBar* row = PlayerStatusBar::ItemWindowOf(player->playerID)) row->Object().SetActive(shown);
}

void InventoryMenu::ExitMenu() {
    Object().SetActive(false);
    ifShowDropItemBtn(false);
}

void InventoryMenu::Update() {
    if (!player || !hasFocus || itemCount == 0 || !player->inputDevice) return;
    if (!OnTouchScreen()) Navigate();
    Pulse();
    if (player->inputDevice->GetButtonDown("Interact")) DropSelected();
    // A drop in the same frame has already run and may have changed or cleared the selection, so
    // both the pointer and the inventory are checked before a hat is equipped.
    if (player->inputDevice->GetButtonDown("Confirm") && selectedItem &&
        player->inventory->ContainsItem(selectedItem->ID)) {
        if (const auto* hat = dynamic_cast<HeadgearItem*>(selectedItem.get()); hat && hat->curHeadgear)
            hat->curHeadgear->Equip();
    }
}

// A drop from the grid by Interact. In two-device play it goes through the host, as the drop button's does.
void InventoryMenu::DropSelected() {
    if (!selectedItem || DropsAreOff()) return;
    if (BattleServerManager::IsNetworked()) {
        if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetPlayerDrop(self, selectedItem->ID);
        return;
    }
    // LoadMenu clamps navigationIndex, so the old place is kept aside. Dropping index 4 of 5
    // leaves 4 relics and selects 3, dropping index 2 stays at 2 on the relic that moved up, and
    // dropping the only one gives -1 and hands the focus over.
    const int remembered = navigationIndex;
    player->inventory->DropItem(selectedItem->ID);
    LoadMenu(player);
    const int index = remembered >= itemCount ? remembered - 1 : remembered;
    if (index < 0) {
        navigationIndex = 0;
        return SwapFocus(false, false);
    }
    SelectItem(index);
}

// The current alpha lives in the border's colour itself, while red, green and blue are restored
// from selectionColor each time.
void InventoryMenu::Pulse() {
    Color color = selectionBorder->color;
    if (color.a >= 1.0f && !fadeOut)
        fadeOut = true;
    else if (color.a <= 0.6f && fadeOut)
        fadeOut = false;
    color.a += (fadeOut ? -1.0f : 1.0f) * Time::UnscaledDelta();
    selectionBorder->color = selectionColor.WithAlpha(color.a);
}

void InventoryMenu::Navigate() {
    const std::optional<Vec2> moved = stickLatch.Move(player->inputDevice->GetMoveVector());
    if (!moved) return;
    const Vec2 stick = *moved;
    // Take rows of 5 and 12 relics. Right from 11 wraps to 10, the start of its row, and left from
    // 10 wraps to 11, as the row ends early. Down from 8 finds nothing at 13 and goes to 11; down
    // from 11 stays. Up from the top row gives the focus to the equipment menu along with the
    // index. A perfect diagonal counts as vertical.
    const int n = navigationIndex, rowStart = columnCount * (n / columnCount);
    if (std::abs(stick.x) > std::abs(stick.y)) {
        if (stick.x > 0) return SelectItem(n + 1 >= rowStart + columnCount || n + 1 >= itemCount ? rowStart : n + 1);
        if (n - 1 >= rowStart) return SelectItem(n - 1);
        return SelectItem(rowStart + columnCount - 1 < itemCount ? rowStart + columnCount - 1 : itemCount - 1);
    }
    if (stick.y > 0) return n - columnCount < 0 ? SwapFocus(false, true) : SelectItem(n - columnCount);
    if (n + columnCount < itemCount) return SelectItem(n + columnCount);
    const bool lastRow = rowStart + columnCount >= itemCount;
    SelectItem(lastRow ? n : itemCount - 1);
}

void InventoryMenu::SelectItem(int index) {
    if (index < 0 || index >= itemCount) return;
    navigationIndex = index;
    const InventoryItemEntry& entry = itemEntries[index];
    selectionTrans->SetPosition(entry.rectTrans->Position());
    selectedItem = player->inventory->GetItem(entry.itemID);
    // Without the focus the border and selectedItem still follow the index, but the info text and
    // flags stay as they are, because the other panels write there too.
    if (!hasFocus || !selectedItem) return;
    infoString = Format("[<color=#FFCC00>{}</color>]", TextManager::GetItemName(selectedItem->ID));
    if (selectedItem->isCursed)
        infoString += Format(" [<color=#FF0000>{}</color>]", TextManager::GetUIText("inventory-cursedTag"));
    // A group relic reports its own progress. A relic that belongs to a group shows 1 against the
    // number of entries in that group, such as (1/4).
    if (const auto* group = dynamic_cast<const GroupItem*>(selectedItem.get())) {
        infoString += group->CompletionProgStr();
    } else if (const auto found = GroupItemManager::groupsDict().find(selectedItem->parentGroupID);
               found != GroupItemManager::groupsDict().end()) {
        infoString += Format("  (1/{})", found->second.size());
    }
    infoString += "\n" + TextManager::GetItemDescription(selectedItem->ID, player->playerID);
    const Ref<Text> target = OnTouchScreen() ? infoTextTouch : infoText;
    if (target) target->SetText(infoString);
    SetItemFlagImages(selectedItem.get());
}

// Borrows the first flag of the equipment menu's row for the relic's category. All flags are
// hidden first, so a category without a sprite leaves the row empty.
void InventoryMenu::SetItemFlagImages(const Item* item) {
    if (!equipMenu || OnTouchScreen() || !equipMenu->referencesFound) return;
    for (const Ref<Image>& flag : equipMenu->skillFlags) flag->Object().SetActive(false);
    const int category = item ? static_cast<int>(item->category) : -1;
    itemFlagIndex = category >= 0 && category < std::ssize(itemFlagSprites) ? category : -1;
    if (itemFlagIndex < 0) return;
    equipMenu->skillFlags[0]->sprite = itemFlagSprites[itemFlagIndex];
    equipMenu->skillFlags[0]->Object().SetActive(true);
}

void InventoryMenu::SetFocus(bool status, int incomingIndex) {
    // An empty grid can't hold the cursor. The nested SwapFocus comes back here with status false,
    // so this goes only one level deep.
    if (status && itemCount == 0) return SwapFocus(false, false);
    hasFocus = status;
    if (!OnTouchScreen() && equipMenu && equipMenu->referencesFound) {
        // The row is shared, so it stays visible while either menu has the focus.
        equipMenu->skillFlagsObj->SetActive(status || equipMenu->HasFocus());
        equipMenu->dropPrompt->SetActive(status && !DropsAreOff());
    }
    selectionTrans->SetActive(status);
    if (status) {
        // The cursor enters on the top row, in the column of the incoming index. With 5 columns, 8
        // gives column 3, and a negative index gives the last column, 4. If the row is shorter
        // than that, the last relic is taken.
        const int incoming = incomingIndex < 0 ? columnCount - 1 : incomingIndex;
        SelectItem(incoming % columnCount < itemCount ? incoming % columnCount : itemCount - 1);
    }
    stickLatch.held = true;
}

EquipMenuBase* InventoryMenu::PartnerEquipMenu() const {
    if (equipMenu) return equipMenu.Get();
    return equipMenuTouch.Get();
}

// This menu changes first and the partner then gets the opposite state. The partner receives
// navigationIndex only when giveNavIndex is set, otherwise -1. On a touch screen giving up the
// focus ends here, and no other panel is given it.
void InventoryMenu::SwapFocus(bool takeFocus, bool giveNavIndex) {
    SetFocus(takeFocus, -1);
    const int index = giveNavIndex ? navigationIndex : -1;
    if (OnTouchScreen()) {
        if (!takeFocus) return;
        if (outfitMenuTouch) outfitMenuTouch->SetFocus(false, -1);
        if (equipMenuTouch) equipMenuTouch->SetFocus(false, index);
        return;
    }
    if (EquipMenuBase* partner = PartnerEquipMenu()) partner->SetFocus(!takeFocus, index);
    if (outfitMenu) outfitMenu->SetFocus(false, -1);
}

void InventoryMenu::ItemSelected(int index) {
    if (index < 0 || index >= itemCount) return;
    // The focus comes first: taking it places the cursor by its own rule, which SelectItem then
    // corrects to the clicked relic, and the info text is written only with the focus.
    if (!hasFocus) SwapFocus(true, false);
    SelectItem(index);
    ifShowDropItemBtn(true);
}

void InventoryMenu::DropItem() {
    if (DropsAreOff() || !selectedItem || !player) return;
    if (BattleServerManager::IsNetworked()) {
        if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetPlayerDrop(self, selectedItem->ID);
        return;
    }
    player->inventory->DropItem(selectedItem->ID);
    LoadMenu(player);
    // LoadMenu has just hidden the button, so it is shown again while there is still a relic to
    // drop.
    if (itemCount > 0 && hasFocus) ifShowDropItemBtn(true);
}

void InventoryMenu::ifShowDropItemBtn(bool show) {
    // Every request to show the button passes here, which keeps it hidden in scenes without drops.
    if (dropItemBtn) dropItemBtn->Object().SetActive(show && !DropsAreOff());
}

void InventoryMenuItemEntry::Selected() {
    // LoadMenu sets both fields and clears the parent of unused entries, so a call on one of those
    // does nothing.
    if (parentInventoryMenu) parentInventoryMenu->ItemSelected(index);
}
