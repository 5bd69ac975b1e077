#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"

class Entity;
class Item;
class ResurrectItem;

// The relics of one entity, or the members of one group relic. Relics may add and remove relics, themselves too, from
// inside any of these calls.
class Inventory {
public:
    using ItemEventHandler = Event<Item*, bool>;  // relic, added
    using SingleEventHandler = Event<Item*>;
    using SkipConditional = std::function<bool(Item&)>;  // True keeps the relic.

    // What a reset spares: ClearInventory({.keepHubOnly = true}).
    struct Spared {
        bool keepHubOnly, keepCursed, keepCombine, keepRecipe;
    };

    static constexpr int MaxItemCount = 12;

    explicit Inventory(Entity* newParentEntity);

    // A full inventory drops its first relic that is not cursed to make room. False if the relic is not registered,
    // is held already, is barred by a cursed one, or finds no room.
    bool AddItem(std::string_view givenItemID, bool showNotice = false, bool ignoreMax = false);
    bool AddItem(Shared<Item> givenItem, bool showNotice = false, bool ignoreMax = false);
    // A cursed relic only goes by force.
    bool RemoveItem(std::string_view givenItemID, bool forceOverride = false, bool showNotice = false);
    // Takes a relic away for a reason that only the host knows for sure on two devices (what felled a boss, a roll, a
    // debt paid in): the host, or a device alone, removes it with the notice and tells the guest, whose copy waits for
    // that word (`JudgesSpending`). True if it went.
    bool SpendItem(std::string_view givenItemID, bool forceOverride = true);
    // Puts a relic on the floor: with no id, the first that is not cursed. Refused at home and in the hub.
    bool DropItem(std::string_view givenItemID = {});
    // Resets make no event, notice or drop, except that the second lets a group drop its members.
    void ClearInventory(Spared spared = {});
    void ClearInventory(const SkipConditional& GivenConditional);

    int Count() const { return static_cast<int>(itemDict.size()); }
    bool IsFull() const { return Count() >= MaxItemCount; }
    int CursedCount() const;
    // Members inside a group relic are not seen by these.
    bool ContainsItem(std::string_view givenItemID) const { return itemDict.contains(givenItemID); }
    Shared<Item> GetItem(std::string_view givenItemID) const;
    std::vector<std::string> GetItemIDList() const { return itemDict.Keys(); }
    // In two-device play, a pick among those that are not cursed is the first of them.
    Shared<Item> GetRandomItem(bool excludeCursed = true) const;
    // The available one of the lowest priority, if any.
    ResurrectItem* GetResurrectItem() const;
    // The first character's token that it holds, or "".
    std::string GetNpcTokenItemID() const;

    // Drops the held relics that exclude this one. False if one of them is cursed.
    bool CheckForMutuallyExclusiveItems(std::string_view givenItemID);
    // Whether the relic would complete a set or join a group, and so needs no slot.
    bool CheckItemCombine(const Item& newItem) const;
    void AnnounceItemEvent(Item* givenItem, bool status) const;
    void ShowNotice(const Item& item, bool acquired) const;

    // -- Of the active players

    static bool EitherPlayerHasItem(std::string_view givenItemID);
    // Whether this device judges when a relic is spent or takes something away: not a guest, which hears it from the
    // host, as its copies of the blows, the rolls and the purse may differ from the host's.
    static bool JudgesSpending();
    // False with only one player.
    static bool BothPlayersHaveItem(std::string_view givenItemID);
    static std::string GetExtraInfo(int givenPlayerID, std::string_view givenItemID);
    static std::string GetNpcTokenID();

    Ref<Entity> parentEntity;
    OrderedMap<std::string, Shared<Item>> itemDict;
    // Both are raised, in this order, after every add and every removal.
    ItemEventHandler inventoryChangeEventHandler;
    SingleEventHandler itemAddEventHandler;

private:
    bool Admits(const Item& item, bool ignoreMax);
    void Release(const Shared<Item>& item);

    // What was let go in the frame of the latest removal, so that a relic outlives the call in which it removes itself.
    std::vector<Shared<Item>> released;
    int releaseFrame = -1;
};
