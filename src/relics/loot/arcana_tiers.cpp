// The tier of every arcana, built or not, from the data table that lists them.

#include "core/assets/asset_lookup.h"
#include "core/util/collections.h"
#include "engine/assets/content_check.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "player/skills/skill_state.h"
#include "relics/loot/loot_manager.h"

namespace {

constexpr std::string_view tiersPath = "Assets/Data/Loot/ArcanaTiers.json";
constexpr int tierCount = 5;

LootManager::IDs IDsOf(const Data& list) {
    LootManager::IDs ids;
    for (const Data& id : list.Items()) ids.push_back(id.String());
    return ids;
}

// Read at the first call and kept, so the tier and chaos lists come from one load.
const Data& TiersFile() {
    static const Data file = AssetLookup::GetData(tiersPath);
    return file;
}

}  // namespace

OrderedMap<int, LootManager::IDs>& LootManager::SkillTierDict() {
    static OrderedMap<int, IDs> tiers = [] {
        OrderedMap<int, IDs> byTier;
        // Fills keys 0 to 4 from "tier0" to "tier4" in rising order, which ResetAvailableSkills
        // relies on to offer low tiers first.
        for (int tier = 0; tier < tierCount; ++tier) byTier[tier] = IDsOf(TiersFile()[Format("tier{}", tier)]);
        return byTier;
    }();
    // Hands out the stored lists themselves: a caller that shuffles them changes the order for
    // everyone, but must not remove ids, as nothing reads the file into them again.
    return tiers;
}

LootManager::IDs& LootManager::ChaosSkillList() {
    static IDs ids = IDsOf(TiersFile()["chaos"]);
    return ids;
}

LootManager::IDs& LootManager::ChaosStandardList() {
    static IDs ids = IDsOf(TiersFile()["chaosStandard"]);
    return ids;
}

// Goes from the registered ids to the table, so a listed id that is not registered raises no
// complaint.
CONTENT_CHECK(ArcanaHaveATier) {
    LootManager::IDs listed;
    for (const auto& [tier, ids] : LootManager::SkillTierDict()) std::ranges::copy(ids, std::back_inserter(listed));
    std::ranges::copy(LootManager::ChaosSkillList(), std::back_inserter(listed));
    // Variants are listed only to satisfy this check; they enter neither the tiers nor the chaos
    // lists.
    std::ranges::copy(IDsOf(TiersFile()["untiered"]), std::back_inserter(listed));
    for (const std::string& id : ArcanaRegistry::RegisteredIDs()) {
        check.Require(Contains(listed, id), id,
                      "has no tier in Data/Loot/ArcanaTiers.yaml, and is neither a chaos arcana nor a variant there");
    }
    // GetLockedChaosArcana treats the standard list as a narrower first choice, so it has to be a
    // subset of the chaos list.
    for (const std::string& id : LootManager::ChaosStandardList()) {
        check.Require(Contains(LootManager::ChaosSkillList(), id), id,
                      "is a standard chaos arcana in Data/Loot/ArcanaTiers.yaml, and not a chaos arcana");
    }
}
