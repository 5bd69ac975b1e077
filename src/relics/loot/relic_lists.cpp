// Which relics can be drawn on this floor.

#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/bases/item_recipe.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"

namespace {

// The ingredients of a set, and of the sets among them: a held set keeps them all out of the draws.
void AppendIngredients(std::string_view setID, LootManager::IDs& ids) {
    // Null means that the id is no set, which ends the call with nothing added. Recipes must not
    // contain themselves, even through another set, or the recursion would not end.
    const ItemRecipe::IDs* ingredients = ItemRecipe::recipes().Find(setID);
    if (!ingredients) return;
    for (const std::string& id : *ingredients) {
        // A nested set adds its parts but not its own id: a set of b and C, where C is made of d
        // and e, appends b, d and e.
        if (ItemRecipe::RecipeExists(id))
            AppendIngredients(id, ids);
        else
            ids.push_back(id);
    }
}

// What the players hold, with the parts of their sets and the members of their groups.
LootManager::IDs HeldRelics() {
    // May hold an id twice, as when two players own the same relic. That does no harm, since the
    // list is only searched.
    LootManager::IDs held;
    const auto append = [&](const LootManager::IDs& ids) { held.insert(held.end(), ids.begin(), ids.end()); };
    for (Player* player : Roster::LivePlayers()) {
        for (const auto& [id, item] : player->inventory->itemDict) {
            held.push_back(id);
            AppendIngredients(id, held);
            // The cast gives null for a relic that is no group, and a group may have no inventory
            // yet.
            const auto* group = dynamic_cast<const GroupItem*>(item.get());
            if (group && group->itemInventory) append(group->itemInventory->GetItemIDList());
        }
    }
    return held;
}

// Opens whole tiers and checks the count only after each. With 10, 9 and 8 locked relics in the
// first three tiers it stops at 27, not 24, and keeps them all.
LootManager::IDs LockedRelicsOfLowestTiers() {
    LootManager::IDs locked;
    for (auto& [tier, ids] : LootManager::itemTierDict()) {
        // Works on the tier dictionary's own list, not on a copy, so the order it leaves is still
        // there at the next call.
        Random::Of(Purpose::Loot).OrderByID(ids);
        for (const std::string& id : ids) {
            if (RelicRegistry::IsBuilt(id) && !Item::IsUnlocked(id)) locked.push_back(id);
        }
        if (std::ssize(locked) >= LootManager::lockedOfferCount) break;
    }
    return locked;
}

// Held, not for sale or only part of a set: never drawn.
bool IsWithheld(std::string_view id, const Item& relic, const LootManager::IDs& held) {
    return relic.notForSale || relic.combineOnly || Contains(held, id);
}

}  // namespace

void LootManager::Initialize() {
    LoadDropTable();
    // Each built relic has its saved entry checked before Reset draws up the first lists, which
    // depend on what is unlocked.
    for (const auto& [id, prototype] : completeItemDict()) GameDataManager::gameData.CheckItemDataEntry(id);
    InitializeSkillList();
    Reset();
}

void LootManager::Reset() {
    ResetAvailableItems();
    ResetAvailableSkills();
    nonCompensatedGoldVal = 0;
}

const OrderedMap<std::string, Shared<Item>>& LootManager::completeItemDict() { return RelicRegistry::Prototypes(); }

OrderedMap<int, LootManager::IDs>& LootManager::itemTierDict() {
    static OrderedMap<int, IDs> tiers = [] {
        OrderedMap<int, IDs> byTier;
        // Makes the tiers in ascending order and even when empty, so that a walk over the
        // dictionary goes from the lowest up.
        for (int tier = 0; tier < maxItemTier; ++tier) byTier.emplace(tier);
        for (const RelicRow& row : RelicRegistry::Table()) {
            // A negative tier means none: such a relic is in no list here, though GetItemTier
            // reports it as 0.
            if (row.tier >= 0) byTier[row.tier].emplace_back(row.id);
        }
        return byTier;
    }();
    return tiers;
}

int LootManager::GetItemTier(std::string_view givenID) {
    const RelicRow* row = RelicRegistry::FindRow(givenID);
    return row ? std::max(row->tier, 0) : 0;
}

std::string LootManager::Draw(IDs& source) {
    // An empty list takes no number from the loot's stream.
    if (source.empty()) return {};
    std::string id = Random::Of(Purpose::Loot).PickByID(source);
    RemoveFirst(source, id);
    return id;
}

std::string LootManager::GetAvailableItemID(float givenCursedChance, bool hubOnly) {
    // At a chance of 0.1 a roll of 0.37 draws an ordinary relic and one of 0.08 a cursed one. The
    // chosen list is the only one tried, so the result can be empty while the other still has
    // relics.
    if (givenCursedChance < Random::Of(Purpose::Loot).Value()) return Draw(availableItemIDList);
    return Draw(hubOnly ? cursedHubOnlyItemIDList : cursedItemIDList);
}

std::string LootManager::GetLockedItemID() { return Draw(lockedItemIDList); }

std::string LootManager::GetSharedCurseID() {
    // Built afresh from the prototypes, because cursedItemIDList shrinks with this device's own
    // draws.
    const IDs held = HeldRelics();
    IDs curses;
    for (const auto& [id, relic] : completeItemDict()) {
        if (relic->isCursed && !relic->hubOnly && !IsWithheld(id, *relic, held)) curses.push_back(id);
    }
    if (curses.empty()) return {};
    const std::string id = Random::Of(Purpose::Loot).PickByID(curses);
    // Keeps GetAvailableItemID from offering the same curse again before the next reset.
    RemoveIDFromAvailableList(id);
    return id;
}

void LootManager::RemoveIDFromAvailableList(std::string_view givenID) {
    const std::string id(givenID);
    for (IDs* list : {&cursedHubOnlyItemIDList, &cursedItemIDList, &availableItemIDList}) RemoveFirst(*list, id);
}

void LootManager::ResetAvailableItems() {
    // Must come before the loop, which looks up locked relics in this new list.
    lockedItemIDList = LockedRelicsOfLowestTiers();
    availableItemIDList.clear();
    cursedItemIDList.clear();
    cursedHubOnlyItemIDList.clear();

    const IDs held = HeldRelics();
    for (const auto& [id, relic] : completeItemDict()) {
        // Cursed relics of the hub are tested first and only for notForSale, so holding one does
        // not take it out of its list.
        if (relic->isCursed && relic->hubOnly) {
            if (!relic->notForSale) cursedHubOnlyItemIDList.push_back(id);
        } else if (IsWithheld(id, *relic, held)) {
            continue;
        } else if (relic->isCursed) {
            cursedItemIDList.push_back(id);
        } else if (Item::IsUnlocked(id) || Contains(lockedItemIDList, id)) {
            availableItemIDList.push_back(id);
        }
    }
}
