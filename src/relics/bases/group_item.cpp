/*
 * Gathers the relics of one family out of the player's inventory into an inner inventory that the
 * group relic owns. Switching on subscribes to both inventories and sweeps up the loose members; a
 * later arrival sets off another sweep, and changes inside are passed on to the listeners of the
 * player's inventory. Switching off unsubscribes first, then drops or clears the members.
 */
#include "relics/bases/group_item.h"

#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"

std::string GroupItemManager::GroupOf(std::string_view memberID) {
    for (const auto& [groupID, members] : groupsDict()) {
        if (Contains(members, memberID)) return groupID;
    }
    return {};
}

GroupItem::GroupItem(std::string_view id) : Item(id) {
    combineOnly = isGroupItem = destroyOnDrop = useSimpleInfo = true;
}

void GroupItem::SetStatus(bool givenStatus) {
    if (!SetParentAsPlayer()) return;
    if (!itemInventory) itemInventory = Shared<Inventory>::Make(parentPlayer.Get());
    parentPlayer->inventory->inventoryChangeEventHandler.Set(givenStatus, this, &GroupItem::HandleGrouping);
    itemInventory->inventoryChangeEventHandler.Set(givenStatus, this, &GroupItem::OnInternalInventoryChange);
    // Both subscriptions are settled by now: the first sweep is already heard by the inner
    // handler, and the drops on the way out no longer reach either one.
    givenStatus ? HandleGrouping(nullptr, true) : HandleDrop();
}

void GroupItem::OnInternalInventoryChange(Item* givenItem, bool givenStatus) {
    parentPlayer->inventory->AnnounceItemEvent(givenItem, givenStatus);
}

void GroupItem::HandleGrouping(Item*, bool givenStatus) {
    if (!givenStatus || !parentPlayer) return;
    Inventory& loose = *parentPlayer->inventory;
    for (const std::string& id : Members()) {
        if (!loose.ContainsItem(id)) continue;
        // Copies share their modifiers' ids, so a second copy takes the first one's effect with it when it goes.
        itemInventory->RemoveItem(id);
        loose.RemoveItem(id);
        itemInventory->AddItem(id);
    }
}

void GroupItem::HandleDrop(bool ignoreDrop) {
    if (!itemInventory) return;
    if (!ignoreDrop && parentPlayer && !parentPlayer->IsDead()) {
        // Works on a list of ids, since dropping changes the inventory itself. The last id in the
        // list is dropped first.
        std::vector<std::string> ids = itemInventory->GetItemIDList();
        std::ranges::reverse(ids);
        for (const std::string& id : ids) itemInventory->DropItem(id);
    }
    // Also reached when nothing was dropped, so the members of a dead player end here and not on
    // the floor.
    itemInventory->ClearInventory();
}

int GroupItem::Count() const { return itemInventory ? itemInventory->Count() : 0; }

std::string GroupItem::InfoStr() const {
    std::string lines;
    for (const std::string& id : Members()) {
        if (itemInventory && itemInventory->ContainsItem(id)) lines += Format("+ {}\n", TextManager::GetItemName(id));
    }
    return lines;
}

std::string GroupItem::CompletionProgStr() const {
    // Without this, a group with no listed members would compare 0 with 0 and earn the star.
    if (Members().empty()) return {};
    return Count() == std::ssize(Members()) ? " ★" : Format("  ({}/{})", Count(), Members().size());
}

const std::vector<std::string>& GroupItem::Members() const {
    // The result is a reference, so the empty list for an unlisted group has to outlive the call.
    static const std::vector<std::string> none;
    const auto* members = GroupItemManager::groupsDict().Find(ID);
    return members ? *members : none;
}
