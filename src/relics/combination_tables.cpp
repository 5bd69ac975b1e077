// Which relics go together, and which do not, as the relic table's rows say.

#include "engine/base/ordered_map.h"
#include "relics/bases/group_item.h"
#include "relics/bases/item_recipe.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"

// The registry is walked once, on the first call, and the map is kept until the program ends, so a
// row added after that call is not seen. Rows without members are left out, so a lookup of such an
// id finds nothing.
const OrderedMap<std::string, std::vector<std::string>>& GroupItemManager::groupsDict() {
    static const OrderedMap<std::string, std::vector<std::string>> groups = [] {
        OrderedMap<std::string, std::vector<std::string>> read;
        for (const RelicRow& row : RelicRegistry::Table()) {
            if (!row.members.empty()) read[row.id] = row.members;
        }
        return read;
    }();
    return groups;
}

const OrderedMap<std::string, ItemRecipe::IDs>& ItemRecipe::recipes() {
    static const OrderedMap<std::string, IDs> sets = [] {
        OrderedMap<std::string, IDs> read;
        for (const RelicRow& row : RelicRegistry::Table()) {
            if (!row.parts.empty()) read[row.id] = row.parts;
        }
        return read;
    }();
    return sets;
}

// Rows are gathered under the name in their oneOf, and only the id lists are returned. Three rows
// that share one name and two that share another give a list of three and a list of two.
const std::vector<LootManager::IDs>& LootManager::mutuallyExclusiveItems() {
    static const std::vector<IDs> rivals = [] {
        OrderedMap<std::string, IDs> byName;
        for (const RelicRow& row : RelicRegistry::Table()) {
            if (!row.oneOf.empty()) byName[row.oneOf].push_back(row.id);
        }
        std::vector<IDs> read;
        for (const auto& [name, ids] : byName) read.push_back(ids);
        return read;
    }();
    return rivals;
}
