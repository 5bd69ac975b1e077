/*
 * Puts an outfit's stat lines on a player, takes them off again, and for a levelling outfit moves
 * their values with kills. SetEquipStatus sets the wearer, restarts any levelling and only then
 * applies the lines; counted kills arrive later through the handler that RestartLeveling
 * registers.
 */
#include "player/outfits/outfit.h"

#include "core/entity/entity.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "player/outfits/outfit_mod_stat.h"
#include "player/player.h"

namespace {

// Kills that could be farmed do not level an outfit.
bool CountsForLeveling(Entity* entity) {
    const auto* enemy = dynamic_cast<Enemy*>(entity);
    return enemy && enemy->ClassName() != "Blob" && !enemy->summoned && !enemy->parentSummoner;
}

}  // namespace

Outfit::Outfit(std::string_view id, int colorIndex, std::vector<OutfitModStat> lines, bool isUnlocked, bool levels)
    : outfitID(id),
      outfitColorIndex(colorIndex),
      modList(std::move(lines)),
      unlocked(isUnlocked),
      useLeveling(levels) {}

void Outfit::SetEquipStatus(Player* player, bool status) {
    // Set first, because both calls below work on the wearer. A levelling outfit needs a non-null
    // player even when it is taken off.
    parentPlayer = player;
    if (useLeveling) RestartLeveling(status);
    SetMods(status, true);
    if (!status) parentPlayer = nullptr;
}

void Outfit::RestartLeveling(bool worn) {
    lvlModList.clear();
    levelModStat.Reset();
    parentPlayer->absEnemyKillEventHandlers.Set(worn, this, &Outfit::OnEnemyDefeat);
    if (!worn) return;
    for (const OutfitModStat& line : modList) {
        // The list holds handles on the modifiers in modList, so a value written through it is
        // what SetMods applies.
        if (line.hasAddValue) lvlModList.push_back(line.addModifier);
        if (line.hasMultiValue) lvlModList.push_back(line.multiModifier);
    }
    for (const NumVarStatMod& mod : lvlModList) mod->modValue = -levelModStat.CurrentValue();
}

void Outfit::SetMods(bool status, bool allowUpdate) {
    for (OutfitModStat& line : modList) line.SetModStatus(parentPlayer, status, allowUpdate);
}

void Outfit::OnEnemyDefeat(Entity* entity, AttackInfo&) {
    if (!CountsForLeveling(entity)) return;
    const float bound = levelModStat.CurrentValue();
    // With an unmodified bound of 0.5, the values climb from -0.5 to 0.5 in about 400 counted
    // kills.
    for (const NumVarStatMod& mod : lvlModList) mod->modValue = Math::Clamp(mod->modValue + levelModInc, -bound, bound);
    SetMods(true, false);
}

std::string Outfit::GetDescription(bool addExtra) const {
    std::string description;
    for (const OutfitModStat& line : modList) description += line.GetDescription(addExtra) + "\n";
    return description;
}
