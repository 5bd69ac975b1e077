/*
 * Keeps the run's record in static state: Reset clears it, InitRun takes a first snapshot of each
 * live player's build into a record keyed by player id, and EndRun sets a second snapshot against
 * the first to leave what was gained. The flags runStarted and runCompleted gate these steps, so a
 * new run is recorded only after a Reset. Win tokens and the pvp result go into the same records.
 */
#include "game/run/run_data.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "game/game_controller.h"
#include "game/roster.h"
#include "game/run/player_build.h"
#include "game/run_counters.h"

namespace {

// Reset clears and PrintRunData prints what is listed here, so a new flag needs only a row; one
// kept out of the table must be cleared by name in Reset.
constexpr std::pair<const char*, bool*> encounters[] = {
    {"Cursed Store", &RunData::miscCursedStoreFound},     {"Pinata Room", &RunData::miscPinataRoomFound},
    {"Nurse Room", &RunData::miscNurseRoomFound},         {"Slots Room", &RunData::miscSlotsRoomFound},
    {"Collector Room", &RunData::miscCollectorRoomFound}, {"Tailor Room", &RunData::miscTailorRoomFound},
    {"Banker Room", &RunData::miscBankerRoomFound},       {"Super Boss", &RunData::superBossDefeated},
};

// Takes out the first match alone, so a second copy gained in the run stays listed; an absent id
// changes nothing.
void RemoveOne(std::vector<std::string>& ids, const std::string& id) {
    if (const auto found = std::ranges::find(ids, id); found != ids.end()) ids.erase(found);
}

}  // namespace

void PlayerRunData::Init(const PlayerBuild& build) {
    *this = {};
    playerID = build.playerID;
    startSpellBasic = build.IdOf(PlayerBuild::Basic);
    startSpellDash = build.IdOf(PlayerBuild::Dash);
    startSpellStandard = build.IdOf(PlayerBuild::Standard);
    startSpellSignature = build.IdOf(PlayerBuild::Signature);
    startItem = build.relicIDs.empty() ? build.designatedItemID : build.relicIDs.front();
    startOutfit = build.outfitID;
}

void PlayerRunData::End(const PlayerBuild& build) {
    endSpellList = build.SlotIDs();
    // Empty slots go first, so an empty start id below finds nothing to remove. Starting with A
    // and B and ending with A, B, B, C leaves B and C.
    std::erase(endSpellList, "");
    for (const auto* id : {&startSpellBasic, &startSpellDash, &startSpellStandard, &startSpellSignature}) {
        RemoveOne(endSpellList, *id);
    }
    endSpellStock = build.stock.id == startSpellStandard ? "" : build.stock.id;
    endRelicList = build.relicIDs;
    RemoveOne(endRelicList, startItem);
}

void RunData::Reset() {
    runStarted = runCompleted = reqSkillStoreFound = reqItemStoreFound = lastBossDefeated = false;
    for (const auto& [label, found] : encounters) *found = false;
    timestampList.clear();
    playerRecords.clear();
    runResetEventHandlers();
}

void RunData::InitRun() {
    // The exchange sets the flag and yields its old value, so a repeated call leaves the first
    // snapshot alone.
    if (std::exchange(runStarted, true)) return;
    timestampList.clear();
    playerRecords.clear();
    for (Player* player : Roster::LivePlayers()) {
        const PlayerBuild build = PlayerBuild::Of(*player);
        playerRecords[build.playerID].Init(build);
    }
    runStartEventHandlers();
}

void RunData::EndRun() {
    if (std::exchange(runCompleted, true)) return;
    for (Player* player : Roster::LivePlayers()) {
        const PlayerBuild build = PlayerBuild::Of(*player);
        if (PlayerRunData* data = playerRecords.Find(build.playerID)) data->End(build);
    }
}

void RunData::AddTimeStamp() {
    if (!runStarted || runCompleted) return;
    timestampList.push_back({GameController::CurrentSceneName(), Globals::TimeToString(RunCounters::totalTime)});
}

void RunData::SetPvpWinner(int givenID) {
    // Rewriting every record keeps at most one winner; an id without a record clears them all, and
    // GetPvpWinnerID then gives -1.
    for (auto& [id, data] : playerRecords) data.pvpWon = id == givenID;
}

int RunData::GetPvpWinnerID() {
    for (const auto& [id, data] : playerRecords) {
        if (data.pvpWon) return id;
    }
    return -1;
}

void RunData::GiveWinToken(int givenID) {
    if (PlayerRunData* data = playerRecords.Find(givenID)) ++data->winTokenCount;
}

PlayerRunData* RunData::GetWinnerData() {
    PlayerRunData* winner = nullptr;
    for (auto& [id, data] : playerRecords) {
        // The lead of 1 lets the first record in unopposed. With tokens 2, 3, 3 the second record
        // replaces the first, and the third has a lead of 0 and takes a coin toss.
        const int lead = winner ? data.winTokenCount - winner->winTokenCount : 1;
        if (lead > 0 || (lead == 0 && Globals::RandBool(Random::Of(Purpose::Versus)))) winner = &data;
    }
    return winner;
}

PlayerRunData* RunData::GetOtherData(int givenID) {
    for (auto& [id, data] : playerRecords) {
        if (id != givenID) return &data;
    }
    return nullptr;
}

void RunData::PrintRunData() {
    std::string text = "\nWin Tokens:\n";
    for (const auto& [id, data] : playerRecords) text += Format("{} : {}\n", id, data.winTokenCount);
    text += "\n";
    for (const auto& [label, found] : encounters) text += Format("{}: {}\n", label, *found ? "True" : "False");
    Log::Info("{}", text);
}
