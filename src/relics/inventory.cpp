/*
 * Keeps the relics that one entity holds, keyed by id, and takes each from pickup to release. A
 * new relic must pass Admits, which may drop others to let it in, before it is bound to the owner
 * and activated. Removing, dropping and clearing all end in Release, which deactivates the relic
 * and unbinds it. In a networked game the client does not spend relics itself: the host removes
 * them and sends word. The static queries near the end look through the inventories of the live
 * players.
 */
#include "relics/inventory.h"

#include "core/entity/entity.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/scenes.h"
#include "fx/particles/particle_effect.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/bases/item_recipe.h"
#include "relics/bases/npc_token_item.h"
#include "relics/bases/resurrect_item.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"

NET_SENDS(TransportObject, SetRelicSpent, (int playerID, const std::string& relicID));

namespace {

// DropItem refuses in these scenes, so a full inventory there takes a new relic only if it
// combines or the caller ignores the limit.
constexpr std::string_view scenesWithoutDrops[] = {"PlayerRoom", "Hub", "PlayerRoomTutorial"};

}  // namespace

Inventory::Inventory(Entity* newParentEntity) : parentEntity(newParentEntity) {}

bool Inventory::AddItem(std::string_view givenItemID, bool showNotice, bool ignoreMax) {
    return AddItem(Item::CreateItem(givenItemID), showNotice, ignoreMax);
}

bool Inventory::AddItem(Shared<Item> givenItem, bool showNotice, bool ignoreMax) {
    if (!givenItem) return false;
    // This happens before the admission check, so the id leaves the list of new items even when
    // the relic is then refused.
    RemoveFirst(Player::newItems.at(static_cast<size_t>(givenItem->category)), givenItem->ID);
    if (!Admits(*givenItem, ignoreMax)) return false;

    // The owner and the skill category must be set before Activate, because relics read them
    // there: ReflectProjectileShield does nothing without an owner, and KnockbackUpForAll looks up
    // its skills by category.
    givenItem->parentEntity = parentEntity;
    givenItem->SetParentSkillCategory();
    itemDict[givenItem->ID] = givenItem;
    givenItem->Activate();

    if (showNotice) ShowNotice(*givenItem, true);
    AnnounceItemEvent(givenItem.get(), true);
    if (givenItem->isCursed) AchievementManager::UnlockAchievement(Achievement::HoldFourCursed);
    return true;
}

bool Inventory::Admits(const Item& item, bool ignoreMax) {
    if (ContainsItem(item.ID) || !CheckForMutuallyExclusiveItems(item.ID)) return false;
    // The order matters, since DropItem changes the inventory. It runs only when there is no room,
    // the relic completes nothing and the caller keeps to the limit; if nothing can be dropped,
    // the new relic is refused.
    return !IsFull() || CheckItemCombine(item) || ignoreMax || DropItem();
}

bool Inventory::RemoveItem(std::string_view givenItemID, bool forceOverride, bool showNotice) {
    // This shared pointer keeps the relic alive past the erase, for the announcement that follows.
    const Shared<Item> item = GetItem(givenItemID);
    if (!item) return false;
    if (item->isCursed && !forceOverride) {
        Sounds::PlayErrorAudio();
        return false;
    }
    if (showNotice) ShowNotice(*item, false);
    Release(item);
    itemDict.erase(item->ID);
    AnnounceItemEvent(item.get(), false);
    return true;
}

// Returns false on a client without touching the relic, which goes when the host's message
// arrives. Outside a networked game the removal is made here and no message is sent.
bool Inventory::SpendItem(std::string_view givenItemID, bool forceOverride) {
    if (!JudgesSpending()) return false;
    const Ref<Player> holder = parentEntity.As<Player>();
    const std::string id(givenItemID);
    if (!RemoveItem(id, forceOverride, true)) return false;
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (holder && self && BattleServerManager::IsHost()) Net::SetRelicSpent(self, holder->playerID, id);
    return true;
}

// The host's word that a relic of either player is spent.
NET_REMOTE_CALL(TransportObject, SetRelicSpent, (int playerID, const std::string& relicID)) {
    if (!BattleServerManager::IsClient()) return;
    if (playerID != 0 && playerID != 1) throw WireError("it names no player");
    // The removal is forced because the host has already decided it, so a cursed relic goes too.
    if (Player* player = Roster::ActivePlayer(playerID); player && player->inventory)
        player->inventory->RemoveItem(relicID, true, true);
}

void Inventory::Release(const Shared<Item>& item) {
    // Deactivate has to come before the fields are cleared: ShieldUp, for one, finds the stat to
    // restore through parentEntity and would leave its bonus behind. The map entry is left for the
    // caller to erase.
    item->Deactivate();
    item->parentPlayer = nullptr;
    item->parentEntity = nullptr;
    item->parentSkillCategory.clear();

    // Released relics are held until the first release in a later frame, so one that is let go
    // from within its own code is not destroyed while that code runs. Two released in frame 100
    // stay together; a release in frame 101 clears both, then stores its own.
    if (std::exchange(releaseFrame, Time::Frame()) != Time::Frame()) released.clear();
    released.push_back(item);
}

bool Inventory::DropItem(std::string_view givenItemID) {
    if (Contains(scenesWithoutDrops, Scenes::Active())) return false;
    const auto firstUncursed = [&] {
        const auto found = std::ranges::find_if(itemDict, [](const auto& entry) { return !entry.second->isCursed; });
        return found == itemDict.end() ? Shared<Item>() : found->second;
    };
    // An empty id means the first relic in the map's order that is not cursed; with only cursed
    // ones held, nothing is dropped.
    const Shared<Item> item = givenItemID.empty() ? firstUncursed() : GetItem(givenItemID);
    if (!item || !RemoveItem(item->ID)) return false;
    // A relic marked destroyOnDrop leaves nothing on the ground, yet the drop still counts as
    // done.
    if (!item->destroyOnDrop) LootManager::DropItem(parentEntity->Position(), 1, item->ID, false);
    return true;
}

void Inventory::ClearInventory(Spared spared) {
    ClearInventory([spared](Item& item) {
        const bool kept = (spared.keepHubOnly && item.hubOnly) || (spared.keepCursed && item.isCursed) ||
                          (spared.keepCombine && item.combineOnly) ||
                          (spared.keepRecipe && !item.parentCombineID.empty());
        // A group relic handles its drop here, while it is still active and bound to its owner;
        // Release comes after.
        if (auto* group = dynamic_cast<GroupItem*>(&item); group && !kept) group->HandleDrop(true);
        return kept;
    });
}

// The condition returns true for a relic to keep, and an empty condition clears nothing. Unlike
// RemoveItem, this takes cursed relics without being forced and sends out no notice or event.
void Inventory::ClearInventory(const SkipConditional& GivenConditional) {
    if (!GivenConditional) return;
    std::vector<std::string> cleared;
    for (const Shared<Item>& item : itemDict.Values()) {
        if (GivenConditional(*item)) continue;
        cleared.push_back(item->ID);
        Release(item);
    }
    // Erasing waits until the loop is over, so the map does not change while it is walked.
    for (const std::string& id : cleared) itemDict.erase(id);
}

int Inventory::CursedCount() const {
    return static_cast<int>(std::ranges::count_if(itemDict, [](const auto& entry) { return entry.second->isCursed; }));
}

Shared<Item> Inventory::GetItem(std::string_view givenItemID) const {
    const Shared<Item>* item = itemDict.Find(givenItemID);
    return item ? *item : nullptr;
}

Shared<Item> Inventory::GetRandomItem(bool excludeCursed) const {
    std::vector<Shared<Item>> items = itemDict.Values();
    if (excludeCursed) std::erase_if(items, [](const Shared<Item>& item) { return item->isCursed; });
    // Returning before the draw leaves the relics' random stream where it was.
    if (items.empty()) return nullptr;
    Rng& draws = Random::Of(Purpose::Relics);
    return excludeCursed ? ListExtension::GetRandomValue(items, draws) : ArrayExtension::GetRandomValue(items, draws);
}

ResurrectItem* Inventory::GetResurrectItem() const {
    ResurrectItem* best = nullptr;
    for (const auto& [id, item] : itemDict) {
        auto* relic = dynamic_cast<ResurrectItem*>(item.get());
        // The lowest priority number wins, and a tie goes to the earlier entry: of 2, 1 and 1, the
        // second is chosen.
        if (relic && relic->IsAvailable() && (!best || relic->priority < best->priority)) best = relic;
    }
    return best;
}

std::string Inventory::GetNpcTokenItemID() const {
    for (const auto& [id, item] : itemDict) {
        if (dynamic_cast<NpcTokenItem*>(item.get())) return id;
    }
    return {};
}

bool Inventory::CheckForMutuallyExclusiveItems(std::string_view givenItemID) {
    const auto isHeldCurse = [&](const std::string& id) { return ContainsItem(id) && GetItem(id)->isCursed; };
    for (const LootManager::IDs& rivals : LootManager::mutuallyExclusiveItems()) {
        if (!Contains(rivals, givenItemID)) continue;
        // The whole set is checked for a held curse before anything in it is dropped, so a refusal
        // here costs the holder none of that set.
        if (std::ranges::any_of(rivals, isHeldCurse)) return false;
        for (const std::string& id : rivals) DropItem(id);
    }
    return true;
}

// Only answers whether the relic may enter a full inventory; it combines nothing itself.
bool Inventory::CheckItemCombine(const Item& newItem) const {
    std::vector<std::string> ids = GetItemIDList();
    ids.push_back(newItem.ID);
    // The new id is already in the list, so a recipe of A and B counts as complete when A is held
    // and B is offered.
    if (RelicRegistry::IsBuilt(newItem.parentCombineID) && ItemRecipe::RecipeComplete(newItem.parentCombineID, ids))
        return true;

    if (ContainsItem(newItem.parentGroupID)) return true;
    const auto* members = GroupItemManager::groupsDict().Find(newItem.parentGroupID);
    // One held member of the group is enough: with A of A, B and C held, B gets in even when there
    // is no room.
    return members && RelicRegistry::IsBuilt(newItem.parentGroupID) &&
           std::ranges::any_of(*members, [&](const std::string& id) { return ContainsItem(id); });
}

void Inventory::AnnounceItemEvent(Item* givenItem, bool status) const {
    inventoryChangeEventHandler(givenItem, status);
    itemAddEventHandler(givenItem);
}

void Inventory::ShowNotice(const Item& item, bool acquired) const {
    const Ref<Player> player = parentEntity.As<Player>();
    // A holder that is not a player gets neither notice nor sound.
    if (!player) return;
    if (player->newItemNoticeUI) {
        player->newItemNoticeUI->Display(TextManager::GetItemName(item.ID), IconManager::GetItemIcon(item.ID), nullptr,
                                         false, false, false, acquired);
    }
    if (!acquired) return;
    Sounds::PlayAudio(item.isCursed ? "BuyCursedRelic" : "Powerup");
    if (item.isCursed) EmitEffect("CursedAuraBurstEffect", {.position = player->Position()});
}

bool Inventory::EitherPlayerHasItem(std::string_view givenItemID) {
    return std::ranges::any_of(Roster::LivePlayers(),
                               [&](Player* player) { return player->inventory->ContainsItem(givenItemID); });
}

bool Inventory::JudgesSpending() { return !BattleServerManager::IsClient(); }

bool Inventory::BothPlayersHaveItem(std::string_view givenItemID) {
    // The count is needed because all_of would be true for a lone player who holds the relic, or
    // for no players at all.
    return Roster::activePlayers.size() >= 2 && std::ranges::all_of(Roster::LivePlayers(), [&](Player* player) {
               return player->inventory->ContainsItem(givenItemID);
           });
}

// Gives an empty string when that player is not among the live ones or does not hold the relic.
std::string Inventory::GetExtraInfo(int givenPlayerID, std::string_view givenItemID) {
    for (Player* player : Roster::LivePlayers()) {
        const Shared<Item> item = player->inventory->GetItem(givenItemID);
        if (item && player->playerID == givenPlayerID) return item->FormattedExtraInfo();
    }
    return {};
}

// The first live player with a token decides; later ones are not asked.
std::string Inventory::GetNpcTokenID() {
    for (Player* player : Roster::LivePlayers()) {
        if (std::string id = player->inventory->GetNpcTokenItemID(); !id.empty()) return id;
    }
    return {};
}
