#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "relics/item_category.h"

class Item;

// One line of the table of all relics, built or not.
struct RelicRow {
    enum class Source { Tiered, Combined, Group, Cursed, HubCursed };

    std::string_view id;
    ItemCategory category;
    Source source;
    int tier = -1;
    bool notForSale = false;
};

// The relics that are built. Only they can be held, drawn or sold.
class RelicRegistry {
public:
    using Factory = std::function<Shared<Item>()>;

    // For a family that differs only in numbers; a class uses REGISTER_RELIC. A later call replaces an earlier one.
    static bool Add(std::string_view id, Factory factory);
    template <class Relic>
    static bool Add() {
        return Add(Relic::staticID, [] { return Shared<Item>(std::make_shared<Relic>()); });
    }

    static bool IsBuilt(std::string_view id);
    static Shared<Item> Create(std::string_view id);
    // One instance of each, never held, in the table's order.
    static const OrderedMap<std::string, Shared<Item>>& Prototypes();
    static std::vector<std::string> BuiltIDs() { return Prototypes().Keys(); }

    // In the order in which the menus list them.
    static std::span<const RelicRow> Table();
    static const RelicRow* FindRow(std::string_view id);
};

// Write it beside the definition of a relic class that has a `staticID`.
#define REGISTER_RELIC(Class) \
    [[maybe_unused]] static const bool JOIN_TOKENS(relicRegistered, __COUNTER__) = RelicRegistry::Add<Class>()
