/*
 * Drives the game's clocks and queued level loads, and keeps the route and the counters of a run.
 * The fixed step moves timers, hazards and the run's time, while the frame update opens the
 * character selection, loads a waiting level and then handles pauses. The route begins as the
 * element tiers and is reordered when the next level is named. Route and counters are static, so
 * they outlast a scene and have to be reset explicitly.
 */
#include "game/game_controller.h"

#include <algorithm>

#include "core/element_table.h"
#include "core/timers/timer_service.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/flow/scene_names.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "game/run_counters.h"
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

std::vector<std::string> LevelRoute::levelNameList(SceneNames::Tiers().begin(), SceneNames::Tiers().end());

const OrderedMap<std::string, std::string> LevelRoute::bossLevelNameDict = [] {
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
    // The pause stops all three counts together, so the time since the last save does not run
    // ahead of the run's total.
    if (RunCounters::pauseTimer) return;
    RunCounters::levelTime += givenDeltaTime;
    RunCounters::totalTime += givenDeltaTime;
    RunCounters::timeSinceLastTimeSave += givenDeltaTime;
}

void GameController::Update() {
    // During a change of scene the list of players may be empty for a while, and the selection
    // must not open because of that.
    if (Roster::activePlayers.empty() && !IsChangingScene() && GameScreens::characterSelectUI)
        GameScreens::characterSelectUI->Activate();
    // The count delays a queued level: with 2 left, two updates count down and the third loads it.
    if (curSkipLevelLoadFrame > 0) {
        --curSkipLevelLoadFrame;
    } else if (!queuedLevelName.empty()) {
        LoadLevel(queuedLevelName);
    }
    HandlePauseRequests();
}

void GameController::Quit() { Engine::RequestQuit(); }

bool RunCounters::IsBossRush() { return Level::isBossRushMode; }

std::string GameController::CurrentStageStr() {
    // The tier keeps counting through the loops: tierCount 1, five base tiers, one finished loop
    // and stage 3 give 1 + 5 * 1 + 1, so "7-3".
    return Format("{}-{}", RunCounters::tierCount + RunCounters::maxBaseTierCount * RunCounters::loopCount + 1,
                  RunCounters::stageCount);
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
        // The match is on the whole name, and a scene without a row, such as Hub, gets an empty
        // title.
        if (scene == Scenes::Active()) return TextManager::GetUIText(key);
    }
    return "";
}

void LevelRoute::SetNextLevelName(std::string value) {
    // A guest gets its order from the host. The order is drawn from the tiers' names in one order, so that it is the
    // run's stream's alone, whatever order an earlier run left.
    if (!BattleServerManager::IsClient()) {
        std::ranges::sort(levelNameList);
        Random::Of(Purpose::TierOrder).Shuffle(levelNameList);
    }
    if (const auto chosen = std::ranges::find(levelNameList, value); chosen != levelNameList.end()) {
        // This moves the chosen tier to the front and keeps the order of the others: Air, Earth,
        // Fire, Ice becomes Fire, Air, Earth, Ice. A guest does this too, on the order it already
        // has. A value that names no tier changes nothing.
        std::rotate(levelNameList.begin(), chosen, chosen + 1);
    }
    // Awake also comes through here, so neither the loading screen nor its board is taken for
    // granted.
    if (GameScreens::loadingScreen && GameScreens::loadingScreen->gameProgressBoard)
        GameScreens::loadingScreen->gameProgressBoard->InitializeTierOrders();
}

void GameController::ClearLevelStats(bool fullReset) {
    for (Player* player : Roster::LivePlayers()) player->stats.ResetStats(fullReset);
    RunCounters::levelGold = RunCounters::levelPlat = 0;
    RunCounters::levelTime = 0;
    // The count of the foes and of the fallen starts afresh with every scene: a boss hall, which no generator lays
    // out, counts only its boss.
    Level::totalEnemyCount = Level::enemiesDefeatedCount = 0;
    // Between levels only the level's own counts are cleared; the totals go on until a full reset.
    if (!fullReset) return;
    RunCounters::totalGold = RunCounters::totalPlat = 0;
    RunCounters::totalTime = 0;
}

void GameController::EasyModeSet(bool isEasyMode) {
    // Both modes write all five values, so leaving easy mode restores the normal ones. The damage
    // and health values reach combat through the factor hooks, which ignore them while their
    // settings are off.
    RunCounters::enemyDamageVal = isEasyMode ? 0.5f : 1.0f;
    RunCounters::dropGoldVal = isEasyMode ? 1.2f : 1.0f;
    RunCounters::dropPlatVal = isEasyMode ? 0.8f : 1.0f;
    RunCounters::healthModifiedValue = isEasyMode ? 0.8f : 1.0f;
    RunCounters::healAmount = isEasyMode ? 50 : 25;
}
