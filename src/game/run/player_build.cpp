/*
 * Takes a snapshot of a player's arcana, relics and outfit, which RunHistoryEntry can then store.
 */
#include "game/run/player_build.h"

#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"

PlayerBuild PlayerBuild::Of(Player& player) {
    PlayerBuild build;
    const auto describe = [](Player::SkillState* skill) {
        // An empty slot becomes an Arcana with an empty id, which StoreBuild skips.
        return skill ? Arcana{skill->skillID, skill->isSignature, skill->IsEmpowered()} : Arcana{};
    };
    const std::array<Player::SkillState*, kindCount> kinds{player.GetBasicSkill(), player.GetDashSkill(),
                                                           player.GetAnyStandardSkill(), player.GetSignatureSkill()};
    for (size_t slot = 0; slot < build.slots.size(); ++slot) {
        build.slots[slot] = describe(player.assignedSkills[slot]);
        for (size_t kind = 0; kind < kinds.size(); ++kind) {
            // Slots are matched by skill identity. Without the null test, a kind the player lacks
            // would match an empty slot. If a skill sits in two slots, the later one wins.
            if (kinds[kind] && kinds[kind] == player.assignedSkills[slot]) build.slotOfKind[kind] = slot;
        }
    }
    build.stock = describe(player.stockSkill);
    build.playerID = player.playerID;
    build.designatedItemID = player.designatedItemID;
    build.outfitID = player.outfitID;
    build.outfitEnhanced = player.outfitEnhanced;
    build.relicIDs = player.inventory->GetItemIDList();
    return build;
}

std::vector<std::string> PlayerBuild::SlotIDs() const {
    std::vector<std::string> ids;
    for (const Arcana& arcana : slots) ids.push_back(arcana.id);
    return ids;
}
