/*
 * Fills a loadout with the default build and repairs a stored one: an id that cannot be used gives
 * way to a default, slot by slot for the arcana.
 */
#include "game/records/game_vars.h"

#include <algorithm>

#include "core/game_numbers.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

namespace {

constexpr const char* defaultOutfitID = "Hope";

}  // namespace

void LoadoutEntry::Reset() {
    outfitID = defaultOutfitID;
    relicID = "PlayerStart";
    std::ranges::copy(defaultArcanaIDs, arcanaIDs.begin());
}

void LoadoutEntry::Sanitize(Player* curPlayer) {
    // The fallback is the game's starting item, not the "PlayerStart" that Reset writes.
    if (!GameDataManager::gameData.CheckItemDataEntry(relicID)) relicID = GameNumbers::startingItemID;
    if (!curPlayer) return;
    for (size_t i = 0; i < arcanaIDs.size(); ++i) {
        const auto* skill = curPlayer->skillsDict.Find(arcanaIDs[i]);
        // An arcana that is unknown to the player counts as locked. In slot 1 either becomes
        // "Dash".
        if (!skill || !(*skill)->isUnlocked) arcanaIDs[i] = defaultArcanaIDs[i];
    }
    if (!Outfit::OutfitIsAvailable(outfitID)) outfitID = defaultOutfitID;
}

std::string LoadoutEntry::ToString() const {
    std::string text = Format("Outfit: {}\nRelic: {}", outfitID, relicID);
    for (size_t i = 0; i < arcanaIDs.size(); ++i) text += Format("\nArcana{}: {}", i, arcanaIDs[i]);
    return text;
}
