#include "relics/relic_registry.h"

#include "engine/assets/content_check.h"
#include "engine/render/sprite.h"
#include "relics/item.h"

namespace {

struct Registry {
    OrderedMap<std::string, RelicRegistry::Factory> factories;
    OrderedMap<std::string, Shared<Item>> prototypes;
    bool prototypesAreStale = true;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

bool RelicRegistry::Add(std::string_view id, Factory factory) {
    TheRegistry().factories[std::string(id)] = std::move(factory);
    TheRegistry().prototypesAreStale = true;
    return true;
}

bool RelicRegistry::IsBuilt(std::string_view id) { return TheRegistry().factories.contains(id); }

Shared<Item> RelicRegistry::Create(std::string_view id) {
    const Factory* factory = TheRegistry().factories.Find(id);
    return factory ? (*factory)() : nullptr;
}

const OrderedMap<std::string, Shared<Item>>& RelicRegistry::Prototypes() {
    Registry& registry = TheRegistry();
    if (!std::exchange(registry.prototypesAreStale, false)) return registry.prototypes;
    registry.prototypes.clear();
    for (const RelicRow& row : Table()) {
        if (IsBuilt(row.id)) registry.prototypes[std::string(row.id)] = Create(row.id);
    }
    return registry.prototypes;
}

const RelicRow* RelicRegistry::FindRow(std::string_view id) {
    const auto found = std::ranges::find(Table(), id, &RelicRow::id);
    return found == Table().end() ? nullptr : &*found;
}

CONTENT_CHECK(RelicsHaveRowsIconsAndTexts) {
    for (const std::string& id : TheRegistry().factories.Keys()) {
        const RelicRow* row = RelicRegistry::FindRow(id);
        check.Require(row, id, "is not in relic_table.cpp");
        check.Require(Sprite::Find("Items/ItemIcons/" + id), id, "has no icon");
        check.RequireRecord("Data/UI/ItemsInfo_eng.json", "itemID", id);
        if (row && row->source == RelicRow::Source::Tiered && !row->notForSale)
            check.RequireRecord("Data/Loot/StorePrices.json", "name", id);
    }
}
