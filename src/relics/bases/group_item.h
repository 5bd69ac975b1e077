#pragma once

#include "core/util/shared.h"
#include "relics/item.h"

class Inventory;
template <class Key, class Value>
class OrderedMap;

// The families of relics that share one slot.
class GroupItemManager {
public:
    // The group that lists the relic, or "".
    static std::string GroupOf(std::string_view memberID);

    // The members of each group, by the group relic's id.
    static const OrderedMap<std::string, std::vector<std::string>>& groupsDict();
};

// The relic that stands for a family once a player holds two of it. The members live on inside it, still active.
class GroupItem : public Item {
public:
    explicit GroupItem(std::string_view id);

    std::string ExtraInfo() override { return InfoStr(); }
    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

    virtual void SetStatus(bool givenStatus);
    // Lets the listeners of the player's inventory see members come and go.
    virtual void OnInternalInventoryChange(Item* givenItem, bool givenStatus);
    // Takes in every member that the player holds loose.
    virtual void HandleGrouping(Item* givenItem, bool givenStatus);
    // Lets the members go: onto the floor, unless that is to be ignored or the player is dead.
    virtual void HandleDrop(bool ignoreDrop = false);

    int Count() const;
    // A line for each held member.
    std::string InfoStr() const;
    // "  (2/5)", or a star once it is complete.
    std::string CompletionProgStr() const;

    Shared<Inventory> itemInventory;  // From its first activation on a player.

private:
    const std::vector<std::string>& Members() const;
};
