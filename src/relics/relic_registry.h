#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <vector>

#include "core/util/shared.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "relics/item_category.h"

class Item;

// One row of the relic table, `Data/Loot/Relics/*.rows`: every relic of the game, built or not, with what the menus,
// the draws and the stores know of it.
struct RelicRow {
    // Where the relic comes from: a tier's draws, combining or a character, a group, the curses, the hub's curses.
    NESTED_ENUM(Source, Tiered, Combined, Group, Cursed, HubCursed);

    std::string id;
    ItemCategory category = ItemCategory::Misc;
    Source source = Source::Tiered;
    int tier = -1;            // 0 to 4 for a tiered relic.
    bool notForSale = false;  // No draw offers it.
    std::optional<int> price;
    std::vector<std::string> members;  // A group's, which share its slot.
    std::vector<std::string> parts;    // A set's, which it replaces once all are held.
    std::string oneOf;                 // A name that rivals share: a holder keeps one of them.
};

// The relics that are built. Only they can be held, drawn or sold.
class RelicRegistry {
public:
    using Factory = std::function<Shared<Item>()>;

    // For a family that differs only in numbers; a class uses REGISTER_RELIC. A later call replaces an earlier one.
    static bool Add(std::string_view id, Factory factory, std::source_location where = std::source_location::current());
    template <class Relic>
    static bool Add(std::source_location where = std::source_location::current()) {
        return Add(
            Relic::staticID, [] { return Shared<Item>(std::make_shared<Relic>()); }, where);
    }

    static bool IsBuilt(std::string_view id);
    static Shared<Item> Create(std::string_view id);
    // The ids that are built, in the order of the ids; this needs no archives.
    static std::vector<std::string> RegisteredIDs();
    // One instance of each, never held, in the table's order.
    static const OrderedMap<std::string, Shared<Item>>& Prototypes();
    static std::vector<std::string> BuiltIDs() { return Prototypes().Keys(); }

    // The relic table, in the order in which the menus list them: its files in the order of their names, and each
    // file's rows in order.
    static std::span<const RelicRow> Table();
    static const RelicRow* FindRow(std::string_view id);
};

// Write it beside the definition of a relic class that has a `staticID`.
#define REGISTER_RELIC(Class) \
    [[maybe_unused]] static const bool JOIN_TOKENS(relicRegistered, __COUNTER__) = RelicRegistry::Add<Class>()
