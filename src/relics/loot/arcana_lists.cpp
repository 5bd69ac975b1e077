// Which arcana can be drawn on this floor.

#include "core/element_type.h"
#include "core/util/collections.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/loot/loot_manager.h"

namespace {

// An arcana without a signature variant never counts as locked here.
bool HasLockedSignature(const Player::SkillState& skill) {
    return skill.hasSignatureVariant && !skill.signatureUnlocked;
}

// Orders the ids at random, and gives the first for which some player's arcana passes the test.
std::string FindAtRandom(LootManager::IDs& ids, bool (*test)(const Player::SkillState&)) {
    // Reorders the caller's own list, so the new order outlasts the call.
    Random::Of(Purpose::Loot).OrderByID(ids);
    for (const std::string& id : ids) {
        for (Player* player : Roster::LivePlayers()) {
            // A player who lacks the arcana is passed over; one player who has it and meets the
            // test is enough.
            if (const auto skill = player->GetSkill(id); skill && test(*skill)) return id;
        }
    }
    return {};
}

}  // namespace

int LootManager::GetSkillTier(std::string_view givenID) {
    for (const auto& [tier, ids] : SkillTierDict()) {
        if (Contains(ids, givenID)) return tier;
    }
    // Also the number of the lowest tier, so 0 does not show that the id is listed.
    return 0;
}

void LootManager::InitializeSkillList() {
    // Cleared first, so that a second call does not list everything twice.
    completeSkillList.clear();
    for (const auto& [tier, ids] : SkillTierDict())
        std::ranges::copy_if(ids, std::back_inserter(completeSkillList), ArcanaRegistry::IsBuilt);
}

void LootManager::ResetAvailableSkills() {
    for (IDs* list : {&currentPlayerSkills, &lockedSigList, &availableSkillList, &lockedSkillList}) list->clear();

    const std::vector<Player*> players = Roster::LivePlayers();
    for (Player* player : players) {
        for (const auto& skill : player->assignedSkills) {
            if (skill) currentPlayerSkills.push_back(skill->skillID);
        }
    }
    if (!players.empty()) {
        // Signatures are looked up for the first live player only. Chaos arcana stay out, as
        // GetLockedChaosArcana finds theirs.
        for (const auto& [id, skill] : players.front()->skillsDict) {
            if (skill->element != ElementType::Chaos && HasLockedSignature(*skill)) lockedSigList.push_back(id);
        }
    }

    for (auto& [tier, ids] : SkillTierDict()) {
        Random::Of(Purpose::Loot).OrderByID(ids);
        for (const std::string& id : ids) {
            if (!ArcanaRegistry::IsBuilt(id) || Contains(currentPlayerSkills, id)) continue;
            availableSkillList.push_back(id);
            if (!GameDataManager::gameData.CheckSkillDataEntry(id)) lockedSkillList.push_back(id);
        }
        // Tested after a whole tier, so higher tiers open only while locked arcana are too few. If
        // three are wanted and tiers 0 and 1 hold two each, both go in, making four, and tier 2
        // stays out of the available list too. If there are never enough, every tier is used.
        if (std::ssize(lockedSkillList) >= lockedOfferCount) break;
    }
}

std::string LootManager::GetSkillID(bool locked, bool signature) {
    // A signature request wins over a locked one.
    const std::string id = Draw(signature ? lockedSigList : locked ? lockedSkillList : availableSkillList);
    // The lists overlap, since a locked arcana is also an available one; removing the id from all
    // of them keeps it from being drawn again before the next reset.
    for (IDs* list : {&lockedSigList, &lockedSkillList, &availableSkillList}) RemoveFirst(*list, id);
    return id;
}

std::string LootManager::GetLockedChaosArcana(bool prefStandard) {
    using Skill = Player::SkillState;
    if (prefStandard) {
        const std::string id = FindAtRandom(ChaosStandardList(), [](const Skill& skill) { return !skill.isUnlocked; });
        // With no locked standard arcana left, the search goes on in the full chaos list, where a
        // locked signature also qualifies.
        if (!id.empty()) return id;
    }
    return FindAtRandom(ChaosSkillList(),
                        [](const Skill& skill) { return !skill.isUnlocked || HasLockedSignature(skill); });
}

bool LootManager::ChaosSpellsAvailable() { return GameDataManager::gameData.chaosSpellsAvailable; }
