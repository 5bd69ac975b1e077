/*
 * Prices relics and arcana from one table of base prices: gold is a plain multiple of the base,
 * while platinum adds a share for the tier.
 */
#include <optional>

#include "core/assets/asset_lookup.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/frame.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"

namespace {

constexpr int goldPerBasePrice = 25;
constexpr int platPerRelicTier = 4, platPerArcanaTier = 5;

// Read at the first price asked for, and again after the engine is reset.
std::optional<OrderedMap<std::string, int>> priceDict;

void ForgetPrices() { priceDict.reset(); }
ENGINE_HOOK(Phase::Reset, 0, ForgetPrices);

}  // namespace

const OrderedMap<std::string, int>& LootManager::PriceDict() {
    if (priceDict) return *priceDict;
    OrderedMap<std::string, int>& prices = priceDict.emplace();
    for (const RelicRow& row : RelicRegistry::Table()) {
        if (row.price) prices[row.id] = *row.price;
    }
    const Data file = AssetLookup::GetData("Assets/Data/Loot/StorePrices.json");
    // Written after the relic rows, so an id found in both takes the file's price.
    for (const Data& entry : file["storePrices"].Items()) prices[entry["name"].String()] = entry["price"].Int();
    return prices;
}

int LootManager::GetBasePrice(std::string_view givenID) {
    const int* price = PriceDict().Find(givenID);
    return price ? *price : 1;
}

// An id without a price counts as 1 and so costs 25.
int LootManager::GetPrice(std::string_view givenID) { return GetBasePrice(givenID) * goldPerBasePrice; }

int LootManager::GetPlatPrice(std::string_view givenID, bool isItem) {
    // Relic tiers start at 0, hence the added one: base 3 at tier 2 costs 3 + 4 * 3 = 15. An
    // arcana of tier 0 is charged as tier 1, so base 3 costs 8.
    const int forTier =
        isItem ? platPerRelicTier * (GetItemTier(givenID) + 1) : platPerArcanaTier * std::max(GetSkillTier(givenID), 1);
    return GetBasePrice(givenID) + forTier;
}
