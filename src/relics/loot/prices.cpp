#include "core/assets/asset_lookup.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"

namespace {

constexpr int goldPerBasePrice = 25;
constexpr int platPerRelicTier = 4, platPerArcanaTier = 5;

}  // namespace

const OrderedMap<std::string, int>& LootManager::PriceDict() {
    static const OrderedMap<std::string, int> priceDict = [] {
        OrderedMap<std::string, int> prices;
        for (const RelicRow& row : RelicRegistry::Table()) {
            if (row.price) prices[row.id] = *row.price;
        }
        const Data file = DororEruzer::GetData("Assets/Data/Loot/StorePrices.json");
        for (const Data& entry : file["storePrices"].Items()) prices[entry["name"].String()] = entry["price"].Int();
        return prices;
    }();
    return priceDict;
}

int LootManager::GetBasePrice(std::string_view givenID) {
    const int* price = PriceDict().Find(givenID);
    return price ? *price : 1;
}

int LootManager::GetPrice(std::string_view givenID) { return GetBasePrice(givenID) * goldPerBasePrice; }

int LootManager::GetPlatPrice(std::string_view givenID, bool isItem) {
    const int forTier =
        isItem ? platPerRelicTier * (GetItemTier(givenID) + 1) : platPerArcanaTier * std::max(GetSkillTier(givenID), 1);
    return GetBasePrice(givenID) + forTier;
}
