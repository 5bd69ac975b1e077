// Writes well-formed saved files whose values are anything (gold, health, tiers, stages, counters, ids), loads them
// into the running game and plays from them: goes on with the checkpoint, spends and earns, and reads the best runs
// and loadouts. Whatever a file holds, what the game takes from it must be in the range that it plays in.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/platform/platform.h"
#include "engine/scene/frame.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/party.h"
#include "game/flow/scene_names.h"
#include "game/game_controller.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/records/run_history_entry.h"
#include "game/run_counters.h"
#include "game/save/checked_file.h"
#include "game/save/game_data_manager.h"
#include "game/save/record_codec.h"
#include "net_fuzz_game.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "relics/wallet.h"

namespace {

using Saves = GameDataManager;

Ref<Player> player;
std::vector<std::string> relicIDs, arcanaIDs;

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Most often a real id, so that the game goes on past the lookup; sometimes anything.
std::string Id(FuzzedDataProvider& in, const std::vector<std::string>& real) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return in.ConsumeRandomLengthString(24);
        case 1: return "";
        default: return real[in.ConsumeIntegralInRange<size_t>(0, real.size() - 1)];
    }
}

std::vector<std::string> Ids(FuzzedDataProvider& in, const std::vector<std::string>& real) {
    std::vector<std::string> ids(in.ConsumeIntegralInRange(0, 8));
    for (std::string& id : ids) id = Id(in, real);
    return ids;
}

// Near the edges of the ranges as often as anywhere.
int Number(FuzzedDataProvider& in) {
    constexpr int edges[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 500, 999, 1000, 9999, 10000, INT_MAX};
    return in.ConsumeBool() ? in.PickValueInArray(edges) : in.ConsumeIntegral<int>();
}

int Amount(FuzzedDataProvider& in) { return std::max(Number(in), 0); }

template <class Record>
bool SaveAndLoad(Record& record, const std::string& path, bool (*load)()) {
    CheckedFile::Replace(path, WriteRecord(record));
    return load();
}

// A saved run goes on with a player who has just joined, as the title's continue makes one: alive and whole. The
// inputs before may have left this one dead or at 1 health, and a saved cursed relic's own cost (a tenth of the
// health, rounded up) is lethal at 1: a death of that player's, not of the file's. Joining costs some milliseconds, so
// only the dead join again.
void AsJustJoined() {
    if (player->IsDead()) {
        Party::Destroy();
        player = Party::Join();
        Engine::RunFrame();
    }
    player->health->SetCurrentHealthValue(Math::CeilToInt(player->health->healthStat.ModifiedValue()));
}

void Checkpoint(FuzzedDataProvider& in) {
    AsJustJoined();
    GameLevelData saved{.hasGameLevelData = true,
                        .stageCount = Number(in),
                        .tierCount = Number(in),
                        .loopCount = Number(in),
                        .currentHealthValue = Number(in),
                        .itemList = Ids(in, relicIDs),
                        .skillList = Ids(in, arcanaIDs),
                        .stockSkill = Id(in, arcanaIDs),
                        .goldWallet = Number(in)};
    std::vector<std::string> order(SceneNames::Tiers().begin(), SceneNames::Tiers().end());
    for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[in.ConsumeIntegralInRange<size_t>(0, i)]);
    saved.levelNameList = order;
    if (!SaveAndLoad(saved, Saves::SaveLevelDataPathString(), Saves::LoadGameLevelData)) return;

    const GameLevelData& loaded = Saves::gameLevelData;
    Require(loaded.tierCount >= 0 && loaded.tierCount <= RunCounters::maxBaseTierCount, "tier");
    Require(loaded.stageCount >= 0 && loaded.stageCount <= RunCounters::stagesPerTier + 1, "stage");
    Require(loaded.goldWallet >= 0 && loaded.goldWallet <= GoldWallet::capacity, "gold");
    Require(loaded.currentHealthValue > 0, "health");

    GameController::GetGameLevelData();
    GameController::GetGameLevelPlayerData();
    Require(!player->IsDead() && player->health->CurrentHealthValue() > 0, "a living player");
    Require(SceneNames::IsKnown(NextLevelLoader::GetCurrentTierScene()), "a tier scene");
    for (const std::string& id : player->inventory->GetItemIDList()) {
        Require(LootManager::completeItemDict().contains(id), "a known relic");
    }
    // As pickups and stores do; a negative deposit is the network's to check.
    Player::goldWallet->Deposit(Amount(in), false);
    Player::goldWallet->Withdraw(Amount(in));
    Require(Player::goldWallet->balance >= 0 && Player::goldWallet->balance <= GoldWallet::capacity, "the purse");
}

void Progress(FuzzedDataProvider& in) {
    GameData saved;
    saved.ResetData();
    saved.platinumWallet.balance = Number(in);
    saved.platinumWallet.maxBalance = Number(in);
    for (const GameData::Stat stat : EnumValues<GameData::Stat>()) {
        saved.gameStats.intStatsDictionary[static_cast<int>(stat)] = Number(in);
    }
    for (const std::string& id : Ids(in, arcanaIDs)) {
        saved.skillDataDictionary[id] = {in.ConsumeBool(), in.ConsumeBool(), Number(in), Number(in)};
    }
    for (PlayerData& build : saved.playerData) {
        for (std::string& skill : build.skills) skill = Id(in, arcanaIDs);
        build.signatureSkillIndex = Number(in);
        build.designatedItemName = Id(in, relicIDs);
    }
    saved.elementUsage[ElementType::Fire] = Number(in);
    if (!SaveAndLoad(saved, Saves::SaveDataPathString(), Saves::Load)) std::abort();

    GameData& loaded = Saves::gameData;
    Require(loaded.GetPlatinumBalance() >= 0 && loaded.GetPlatinumBalance() <= PlatWallet::capacity, "platinum");
    loaded.PullSkillData();
    loaded.TotalOverdriveCount();
    loaded.UpdateIntStat(GameData::Stat::Gold, Number(in));
    loaded.UpdateSkillDataEntry(Id(in, arcanaIDs), ElementType::Fire, Number(in), in.ConsumeBool());
    Player::platWallet = Shared<PlatWallet>::Make(loaded.GetPlatinumBalance());
    Player::platWallet->Deposit(Amount(in), false);
    Require(Player::platWallet->balance >= 0 && Player::platWallet->balance <= PlatWallet::capacity, "the wallet");
    player->GiveDesignatedItem();
    loaded.PushPlatinumBalance();
}

void BestRunsAndLoadouts(FuzzedDataProvider& in) {
    GameVars saved;
    for (size_t mode = 0; mode < saved.runEntries.size(); ++mode) {
        if (!in.ConsumeBool()) continue;
        RunHistoryEntry run;
        run.gameMode = static_cast<GameMode>(mode);
        run.loopCount = Number(in);
        run.tierCount = Number(in);
        run.stageCount = Number(in);
        run.timeStr = in.ConsumeRandomLengthString(12);
        for (auto& relic : run.relicIDs) relic = Id(in, relicIDs);
        for (int& type : run.arcanaTypes) type = Number(in);
        saved.runEntries[mode] = run;
    }
    for (auto& loadout : saved.p1Loadouts) {
        if (!in.ConsumeBool()) continue;
        loadout.emplace();
        loadout->relicID = Id(in, relicIDs);
        for (std::string& arcana : loadout->arcanaIDs) arcana = Id(in, arcanaIDs);
    }
    saved.intDict[GameVarsKey::TitleBG] = Number(in);
    saved.intDict[GameVarsKey::BgmTrack] = Number(in);
    if (!SaveAndLoad(saved, Saves::SaveVarsPathString(), Saves::LoadGameVars)) std::abort();

    for (const auto& run : Saves::gameVars.GetRunEntries()) {
        if (!run) continue;
        for (const int count : {run->loopCount, run->tierCount, run->stageCount}) {
            Require(count >= 0 && count <= GameData::maxStatValue, "a finished run's counters");
        }
        RunHistoryEntry::IsBetterRun(*run, Saves::gameVars.GetRunEntries()[0]);
    }
    for (auto& loadout : Saves::gameVars.GetLoadouts(0)) {
        if (loadout) loadout->Sanitize(player.Get());
    }
}

void Settings(FuzzedDataProvider& in) {
    GameSettings saved;
    saved.Reset();
    for (float* slider : {&saved.brightness, &saved.bgmVolume, &saved.sfxVolume, &saved.cameraShakeIntensity}) {
        *slider = in.ConsumeFloatingPoint<float>();
    }
    saved.currentIndex = Number(in);
    saved.runModsCount = Number(in);
    saved.language = static_cast<Language>(Number(in));
    if (!SaveAndLoad(saved, Saves::SaveSettingsPathString(), Saves::LoadSettings)) std::abort();
    const GameSettings& loaded = Saves::gameSettings;
    Require(loaded.brightness >= 0 && loaded.brightness <= 1, "brightness");
    Require(loaded.currentIndex >= 0 && loaded.currentIndex < GameSettings::touchLayoutCount, "touch layout");
}

// A refused file is kept aside, and thousands of them would slow every load.
void RemoveFilesSetAside() {
    for (const auto& entry : std::filesystem::directory_iterator(Platform::PersistentDataPath())) {
        if (entry.path().filename().string().find(".damaged") != std::string::npos) std::filesystem::remove_all(entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    net_fuzz::Boot();
    player = Party::Join();
    for (int frame = 0; frame < 5; ++frame) Engine::RunFrame();
    relicIDs = LootManager::completeItemDict().Keys();
    arcanaIDs = player->skillsDict.Keys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: Checkpoint(in); break;
        case 1: Progress(in); break;
        case 2: BestRunsAndLoadouts(in); break;
        default: Settings(in); break;
    }
    Engine::RunFrame();
    RemoveFilesSetAside();
    return 0;
}
