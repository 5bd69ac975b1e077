#include "game/game_controller.h"

#include <algorithm>

#include "core/element_table.h"
#include "core/element_type.h"
#include "core/globals.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/flow/scene_names.h"
#include "game/text/text_manager.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "rooms/hazards/hazard.h"
#include "services/start/loading_screen.h"
#include "ui/hud/game_progress_board.h"
#include "ui/menus/character_select.h"

REGISTER_COMPONENT(GameController);

std::vector<std::string> GameController::levelNameList(SceneNames::Tiers().begin(), SceneNames::Tiers().end());

const OrderedMap<std::string, std::string> GameController::bossLevelNameDict = [] {
    OrderedMap<std::string, std::string> bossLevels;
    for (const ElementRow* element : ElementTable::Tiers())
        bossLevels[std::string(element->tier)] = element->BossLevel();
    return bossLevels;
}();

void GameController::FixedUpdate() {
    TimerService::Update(Time::Now());
    Hazard::HandleGlobalTime();
    if (inGameScene) HandleTimeUpdate(Time::Delta());
}

void GameController::HandleTimeUpdate(float givenDeltaTime) {
    if (pauseTimer) return;
    levelTime += givenDeltaTime;
    totalTime += givenDeltaTime;
    timeSinceLastTimeSave += givenDeltaTime;
}

void GameController::Update() {
    if (activePlayers.empty() && !IsChangingScene() && characterSelectUI) characterSelectUI->Activate();
    if (curSkipLevelLoadFrame > 0) {
        --curSkipLevelLoadFrame;
    } else if (!queuedLevelName.empty()) {
        LoadLevel(queuedLevelName);
    }
    HandlePauseRequests();
}

void GameController::Quit() { Engine::RequestQuit(); }

bool GameController::IsBossRush() { return Level::isBossRushMode; }

std::string GameController::CurrentStageStr() {
    return Format("{}-{}", tierCount + maxBaseTierCount * loopCount + 1, stageCount);
}

std::string GameController::StageTitle() {
    return TextManager::GetUIText("gameController-stageTitle") + " " + CurrentStageStr();
}

std::string GameController::CurrentSceneName() {
    constexpr std::pair<std::string_view, std::string_view> titleKeys[] = {
        {"Fire", "stageTitle-fireStage"},           {"Ice", "stageTitle-iceStage"},
        {"Earth", "stageTitle-earthStage"},         {"Air", "stageTitle-airStage"},
        {"Lightning", "stageTitle-lightningStage"}, {"FireBossLevel", "enemyName-bossFire"},
        {"IceBossLevel", "enemyName-bossIce"},      {"EarthBossLevel", "enemyName-bossEarth"},
        {"AirBossLevel", "enemyName-bossAir"},      {"LightningBossLevel", "enemyName-bossLightning"},
        {"FinalBossLevel", "enemyName-bossChaos"},
    };
    for (const auto& [scene, key] : titleKeys) {
        if (scene == Scenes::Active()) return TextManager::GetUIText(key);
    }
    return "";
}

void GameController::SetNextLevelName(std::string value) {
    // A guest gets its order from the host. The order is drawn from the tiers' names in one order, so that it is the
    // run's stream's alone, whatever order an earlier run left.
    if (!BattleServerManager::IsClient()) {
        std::ranges::sort(levelNameList);
        Random::Of(Purpose::TierOrder).Shuffle(levelNameList);
    }
    if (const auto chosen = std::ranges::find(levelNameList, value); chosen != levelNameList.end()) {
        std::rotate(levelNameList.begin(), chosen, chosen + 1);
    }
    if (loadingScreen && loadingScreen->gameProgressBoard) loadingScreen->gameProgressBoard->InitializeTierOrders();
}

void GameController::ClearLevelStats(bool fullReset) {
    for (Player* player : LivePlayers()) player->stats.ResetStats(fullReset);
    levelGold = levelPlat = 0;
    levelTime = 0;
    if (!fullReset) return;
    totalGold = totalPlat = 0;
    totalTime = 0;
}

void GameController::EasyModeSet(bool isEasyMode) {
    enemyDamageVal = isEasyMode ? 0.5f : 1.0f;
    dropGoldVal = isEasyMode ? 1.2f : 1.0f;
    dropPlatVal = isEasyMode ? 0.8f : 1.0f;
    healthModifiedValue = isEasyMode ? 0.8f : 1.0f;
    healAmount = isEasyMode ? 50 : 25;
}
