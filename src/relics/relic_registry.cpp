#include "relics/relic_registry.h"

#include <map>

#include "engine/assets/content_check.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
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

// The colours of a sprite's pixels, row by row, to tell two pictures apart.
std::string PixelsOf(const Sprite& sprite) {
    const Rect& region = sprite.Region();
    std::string pixels = Format("{}x{}:", region.width, region.height);
    for (int row = 0; row < static_cast<int>(region.height); ++row) {
        for (int column = 0; column < static_cast<int>(region.width); ++column) {
            const Color color =
                sprite.GetTexture().GetPixel(static_cast<int>(region.x) + column, static_cast<int>(region.y) + row);
            pixels += Format("{:.3f},{:.3f},{:.3f},{:.3f};", color.r, color.g, color.b, color.a);
        }
    }
    return pixels;
}

CONTENT_CHECK(RelicsHaveRowsIconsAndTexts) {
    std::map<std::string, std::string> iconOwners;  // By the icon's pixels.
    for (const std::string& id : TheRegistry().factories.Keys()) {
        const RelicRow* row = RelicRegistry::FindRow(id);
        check.Require(row, id, "is not in relic_table.cpp");
        const Sprite* icon = Sprite::Find("Items/ItemIcons/" + id);
        check.Require(icon, id, "has no icon");
        if (icon) {
            const auto [owner, isNew] = iconOwners.try_emplace(PixelsOf(*icon), id);
            check.Require(isNew, id, Format("has the same icon as {}", owner->second));
        }
        check.RequireRecord("Data/UI/ItemsInfo_eng.json", "itemID", id);
        if (row && row->source == RelicRow::Source::Tiered && !row->notForSale)
            check.RequireRecord("Data/Loot/StorePrices.json", "name", id);
    }
}
