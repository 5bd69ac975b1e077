/*
 * Turns the state of the run that has just ended into a record and keeps it if it beats the stored
 * one of its mode. Save drives this: SumUpRun reads the global run state and a player's build,
 * IsBetterRun compares the result with the mode's slot in GameVars, and a better run replaces it,
 * raises the flag for the history screen and is saved. The counters, modifiers and players of the
 * run must still be in place when Save is called.
 */
#include "game/records/run_history_entry.h"

#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "core/globals.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "game/records/game_vars.h"
#include "game/roster.h"
#include "game/run/player_build.h"
#include "game/run/run_data.h"
#include "game/run/run_modifier.h"
#include "game/run/run_mods.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "ui/room/run_history.h"

class Player;

namespace {

// Loop 1, tier 2, stage 3 gives 123. The 64-bit factors keep a huge loop count from overflowing.
int64_t Progress(const RunHistoryEntry& entry) {
    return int64_t{entry.loopCount} * 100 + int64_t{entry.tierCount} * 10 + entry.stageCount;
}

// An unreadable time must not hold the record for ever.
float RunTime(const RunHistoryEntry& entry) { return ParseFloat(entry.timeStr).value_or(Math::Infinity); }

// Of two players, the one with more win tokens.
Player* PlayerOfRecord() {
    const PlayerRunData* winner = Roster::coopOn ? RunData::GetWinnerData() : nullptr;
    // Outside co-op, without a winner, or with a winner whose number is negative, this is the
    // first active player.
    return Roster::ActivePlayer(winner ? std::max(winner->playerID, 0) : 0);
}

bool HasMod(std::string_view modID) { return RunModifier::Instance() && RunModifier::Instance()->HasMod(modID); }

RunHistoryEntry SumUpRun() {
    RunHistoryEntry entry;
    entry.loopCount = RunCounters::loopCount;
    entry.tierCount = RunCounters::tierCount;
    entry.stageCount = RunCounters::stageCount;
    entry.coop = Roster::coopOn;
    entry.timeText = Globals::TimeToString(RunCounters::totalTime);
    entry.timeStr = Format("{}", RunCounters::totalTime);

    entry.loopMode = entry.loopCount > 0;
    entry.speedMode = RunCounters::IsBossRush();
    entry.hardMode = HasMod(HardRunMod::staticID);
    entry.easyMode = HasMod(EasyRunMod::staticID);
    entry.randomMode = HasMod(RandRunMod::staticID);
    entry.extraGold = JewelerNpc::goldTraded && !entry.speedMode;
    entry.floorLock = ElementSeerNpc::levelLocked;
    entry.superBoss = RunData::superBossDefeated;
    // Boss rush is tested first, so one that has looped is still filed under Speed.
    entry.gameMode = entry.speedMode ? GameMode::Speed : entry.loopMode ? GameMode::Endless : GameMode::Standard;

    if (Player* player = PlayerOfRecord()) entry.StoreBuild(PlayerBuild::Of(*player));
    return entry;
}

}  // namespace

bool RunHistoryEntry::IsBetterRun(const RunHistoryEntry& newEntry, const std::optional<RunHistoryEntry>& oldEntry) {
    if (!oldEntry) return true;
    if (newEntry.gameMode == GameMode::Endless && Progress(newEntry) != Progress(*oldEntry)) {
        return Progress(newEntry) > Progress(*oldEntry);
    }
    // Endless runs of equal progress are also decided here. The comparison is strict, so an equal
    // time leaves the old record standing.
    return RunTime(newEntry) < RunTime(*oldEntry);
}

void RunHistoryEntry::Save() {
    const RunHistoryEntry entry = SumUpRun();
    const size_t mode = static_cast<size_t>(entry.gameMode);
    if (!IsBetterRun(entry, GameDataManager::gameVars.runEntries[mode])) return;
    GameDataManager::gameVars.SetRunEntry(entry);
    RunHistoryUI::newRecordFlags.at(mode) = true;
    GameDataManager::SaveGameVars();
}

void RunHistoryEntry::StoreBuild(const PlayerBuild& build) {
    const auto store = [this](size_t index, const PlayerBuild::Arcana& arcana, bool isSignature) {
        // An empty slot keeps its place as nullopt with type 0, so the later arcana do not move
        // up.
        if (arcana.id.empty()) return;
        arcanaIDs[index] = arcana.id;
        arcanaTypes[index] = isSignature ? signatureArcana : arcana.isEmpowered ? empoweredArcana : normalArcana;
    };
    for (size_t slot = 0; slot < build.slots.size(); ++slot)
        store(slot, build.slots[slot], build.slots[slot].isSignature);
    store(build.slots.size(), build.stock, false);

    // Relics beyond the twelfth are left out.
    for (size_t i = 0; i < std::min(build.relicIDs.size(), relicIDs.size()); ++i) {
        if (!build.relicIDs[i].empty()) relicIDs[i] = build.relicIDs[i];
    }
    outfitID = build.outfitID;
    outfitUpgraded = build.outfitEnhanced;
}
