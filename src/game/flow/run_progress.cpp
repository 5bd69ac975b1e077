#include "game/flow/run_progress.h"

#include "core/globals.h"
#include "enemies/global_stats.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "game/camera/camera_controller.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/party.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/records/game_level_data.h"
#include "game/records/run_history_entry.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "relics/loot/loot_manager.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/heal_stand.h"
#include "relics/wallet.h"
#include "rooms/hub/hub_event_handler.h"
#include "services/title/title_screen.h"
#include "ui/menus/character_select.h"

namespace {

constexpr float speedRunTime = 1500;

// The player has chosen to go on with the saved run.
bool IsContinuing() { return TitleScreen::firstInGame; }

bool ResetsRun(std::string_view scene, std::string_view from = LevelRoute::prevLevelName) {
    if (scene == "PlayerRoom") return from != "Hub";
    return scene == "TitleScreen" || scene == "Tutorial" || scene == "PlayerRoomTutorial" || scene == "Epilogue" ||
           scene == "Excessive";
}

// The epilogue still shows the run that led to it, and a saved run must outlast the scenes on the way back into it.
bool KeepsRunRecord(std::string_view scene) {
    if (scene == "Excessive") return IsContinuing() && GameDataManager::gameLevelData.hasGameLevelData;
    if (scene == "TitleScreen") return IsContinuing();
    return scene == "Epilogue";
}

void ForgetRun() {
    // A new run deals from a seed of its own, from its tier order on.
    Random::BeginRun();
    RunCounters::tierCount = RunCounters::loopCount = RunCounters::stageCount = 0;
    // A run won and left by way of the epilogue reaches the title no more, whose clearing would have done this.
    RunCounters::totalTime = 0;
    RunCounters::totalGold = RunCounters::totalPlat = 0;
    LevelRoute::SetNextLevelName("");
    RunData::Reset();
    LevelRoute::runResetEventHandlers();
    GameDataManager::ResetGameLevelData();
    GameDataManager::SaveGameLevelData();
    TitleScreen::firstInGame = false;
}

void EnterStage(const std::string& scene) {
    if (NextLevelLoader::InTierScene(scene)) LevelRoute::lastTierName = scene;
    ++RunCounters::stageCount;
    EnemyGlobalStatManager::CalculateScaling();
}

}  // namespace

bool RunProgress::ForgetsRun(std::string_view scene, std::string_view from) {
    return ResetsRun(scene, from) && !KeepsRunRecord(scene);
}

void RunProgress::Enter(const std::string& scene, const std::string& asked) {
    CharacterSelectUI::joinsInThisScene = false;
    // A scene that stands in for another resets the run by the rules of the one asked for: the home that stands in for
    // the epilogue keeps the run that led to it.
    if (ResetsRun(scene)) return Reset(ResetsRun(asked) ? asked : scene);
    if (ResetsRun(asked)) {
        // The scene in which the players would have joined is skipped. With two devices each asks the host for its
        // own, once both have loaded.
        Reset(asked);
        CharacterSelectUI::joinsInThisScene = BattleServerManager::IsNetworked();
        if (!CharacterSelectUI::joinsInThisScene) {
            Party::Join().EnsureStarted();
            Roster::PauseAllPlayers(true);
        }
    }
    Advance(scene);
}

void RunProgress::Reset(const std::string& scene) {
    Party::Destroy();
    Roster::p1Joined = Roster::p2Joined = false;
    Level::isBossRushMode = Level::removeAllPits = false;
    Level::resetUsedRooms = true;
    HealStoreItem::healBuyCount = 0;
    SkillStoreItem::empoweredBuyCount = 0;
    if (!IsContinuing()) {
        if (Player::goldWallet) Player::goldWallet->balance = 0;
        GameDataManager::gameLevelData.goldWallet = 0;
    }
    HubEventHandler::cursePurchased = false;
    HubDifficultyNpcAlert::cursePurchased = false;
    if (!KeepsRunRecord(scene)) ForgetRun();
    EnemyGlobalStatManager::ResetScaling();
    // A loop that goes on from its checkpoint plays by the loop's scaling, as it did before the game was closed.
    if (RunCounters::loopCount >= 1) EnemyGlobalStatManager::useDiffScaling = true;
    RunCounters::resetHubVars = true;
}

void RunProgress::Advance(const std::string& scene) {
    if (GameScreens::characterSelectUI) GameScreens::characterSelectUI->Disable();
    Roster::p1Joined = Roster::playerScripts[0];
    Roster::p2Joined = Roster::playerScripts[1];
    const bool isStage = Globals::InGameScene(scene);
    if (isStage) EnterStage(scene);
    // Each scene of the run deals from streams of its own, whatever the scenes before it drew.
    Random::BeginFloor(StableHash(scene, static_cast<uint64_t>(RunCounters::loopCount) << 40 |
                                             static_cast<uint64_t>(RunCounters::tierCount) << 20 |
                                             static_cast<uint64_t>(RunCounters::stageCount)));
    LootManager::SetCoopGoldMod(Roster::coopOn);

    // These halls are laid out along x = 0.
    const bool isHall = Contains(scene, "BossLevel") || Contains(scene, "Ending");
    if (const Ref<CameraController> camera = GameScreens::cameraController; camera && isHall) {
        camera->SetPosition({0, 1});
        camera->SetVertMoveOnly(true);
    }
    Party::CarryOver(isHall, scene != LevelRoute::prevLevelName);

    if (scene != "Hub") {
        RunCounters::resetHubVars = false;
        if (scene != "PlayerRoom") RunData::InitRun();
    }
    if (isStage) AchievementManager::UnlockAchievement(Achievement::StartCoopRun);
}

void RunProgress::Win() {
    RunData::EndRun();
    if (RunCounters::totalTime < speedRunTime) AchievementManager::UnlockAchievement(Achievement::SpeedRun, true);
    RunCounters::lastTotalTime = RunCounters::totalTime;
    RunHistoryEntry::Save();
    // The run is won and filed, and nothing of it is left to go on with if the game is closed on the way home.
    GameDataManager::ResetGameLevelData();
    GameDataManager::SaveGameLevelData();
}
