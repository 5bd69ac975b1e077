/*
 * Puts the game's static state back to fixed starting values, partly by plain assignment and
 * partly through the reset methods of the classes that hold it. The engine fixture calls it as
 * each test ends, after Engine::Reset and before it checks the expected errors. Nothing here finds
 * statics by itself: one that is added to the game and outlives a scene needs its own line, or its
 * value carries over into the next test of the process.
 */
#include "support/fresh_game.h"

#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/outfit_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/util/shared.h"
#include "enemies/global_stats.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/render/light.h"
#include "game/flow/scene_names.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/time/time_scale_controller.h"
#include "input/actions_controller.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/pathfinding/node_map.h"
#include "level/pathfinding/pathfinder.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/heal_stand.h"
#include "rooms/hub/hub_event_handler.h"
#include "services/manager/sdk_manager.h"
#include "services/start/loading_screen.h"
#include "services/title/title_screen.h"
#include "ui/developer/debug_menu.h"
#include "ui/menus/character_select.h"

// What a new process starts with. The scene's objects are gone by now; only what the game keeps in statics is left.
void ForgetTheGame() {
    using Game = GameController;
    Roster::p1Joined = Roster::p2Joined = Roster::coopOn = Roster::pvp = false;
    LevelRoute::prevLevelName = Game::queuedLevelName = LevelRoute::currentLevelName = LevelRoute::lastTierName = "";
    Game::inGameScene = false;
    Game::resetCameraOnLoadLevel = true;
    // startingDifficulty is written by the tests themselves: EnemyTest::SetDifficulty sets it, and
    // the debug menu's fourth option brings it to 3. Without this the next test would begin with
    // that value.
    RunCounters::stageCount = RunCounters::tierCount = RunCounters::loopCount = RunCounters::startingDifficulty = 0;
    RunCounters::resetHubVars = false;
    RunCounters::levelGold = RunCounters::totalGold = RunCounters::levelPlat = RunCounters::totalPlat = 0;
    RunCounters::levelTime = RunCounters::totalTime = RunCounters::lastTotalTime = RunCounters::timeSinceLastTimeSave =
        0;
    RunCounters::pauseTimer = false;
    // These start at 1, not at 0 like the counters above, so they cannot join the chains that zero
    // things.
    RunCounters::dropGoldVal = RunCounters::dropPlatVal = RunCounters::healthModifiedValue =
        RunCounters::enemyDamageVal = 1;
    RunCounters::healAmount = 25;
    GameScreens::hideUI = Game::pausePressed = Game::pauseQueued = Game::loadingPauseQueued = false;
    Game::resetGameDataQueued = false;
    // Built anew from SceneNames, so whatever a run did to the list is undone.
    LevelRoute::levelNameList = {SceneNames::Tiers().begin(), SceneNames::Tiers().end()};
    // The braces hold pointers so that the loop empties the rosters themselves; a list of values
    // would empty copies. With auto* the five have to be of one type.
    for (auto* list : {&Roster::players, &Roster::ghosts, &Roster::allies, &Roster::enemies, &Roster::bosses})
        list->clear();
    Roster::activePlayers.clear();
    Roster::previousPlayers.clear();

    RunData::Reset();  // with the services met
    TitleScreen::firstInGame = true;
    LoadingScreen::loading = false;  // a test may end amid a scene change
    SDKManager::achievementSDKInitSuccess = false;
    CharacterSelectUI::joinsInThisScene = false;
    DifficultyNpc::difficultySet = false;
    ElementSeerNpc::levelLocked = false;
    JewelerNpc::goldTraded = false;
    // Heard by the merchant and the tailor only while they stand, so a player that went without them keeps its mark.
    OutfitMerchantNpc::playerBuffed = TailorNpc::playerBuffed = {};

    Level::removeAllPits = Level::doubleEnemies = Level::isBossRushMode = Level::useRandomElementalEnemies = false;
    Level::resetUsedRooms = true;
    Level::ClearRoomPositions();  // with what was found
    // Tests may write these directly, as the one for the debug menu's shortcuts does with an exit
    // at (30, 30).
    Level::startPosition = Level::exitPosition = Vec2::Zero;
    Level::ctDict.clear();
    Level::miscType = CompassIndicatorType::MiscRoom;
    Level::totalEnemyCount = Level::enemiesDefeatedCount = 0;
    Level::element = Level::prevElement = ElementType::Neutral;
    LevelGenerator::failsafeTime = 10;
    // The flag and both maps go back together: left true, it would announce a node map that is now
    // empty.
    Pathfinder::nodeMapGenerated = false;
    Pathfinder::nodeMap = NodeMap();
    Pathfinder::connectedNodeMap = NodeMap();

    // GameTest::EnterScene writes tutorialCleared into gameData, so even a test that saves nothing
    // leaves a changed record behind.
    GameDataManager::gameSettings.Reset();
    GameDataManager::gameData.ResetData();
    GameDataManager::gameVars.Reset();
    GameDataManager::gameLevelData.ResetData();
    // Comes after the records are reset, so that it does not run against the data of the test
    // before.
    Outfit::UpdateOutfitDictData();

    // Set to null rather than emptied, so no wallet of the last test can be reached through these.
    Player::goldWallet = Player::goldDebtWallet = nullptr;
    Player::platWallet = nullptr;
    HealStoreItem::healBuyCount = 0;
    SkillStoreItem::empoweredBuyCount = 0;
    HubEventHandler::cursePurchased = false;
    HubDifficultyNpcAlert::cursePurchased = false;
    EnemyGlobalStatManager::useDiffScaling = false;
    EnemyGlobalStatManager::ResetScaling();
    Health::globalDamageTakenModifier = 1;
    SummonedEntity::useHealthOverride = false;
    // The test of DebugMenuOpen ends with this still on.
    DebugMenu::godModeOn = false;
    DeviceRole::state = NETWORKSTATE::NONE;
    TimeScaleController::paused = TimeScaleController::delayInProgress = false;
    TimeScaleController::originalTimeScale = 1;
    TimeScaleController::StopTimeScaleDelay();
    Light::SetAmbient(Color::White);  // the brightness setting's, which the scenes set
    SoundManager::isPaused = SoundManager::muteAudio = false;
    PlayerInput::allowMouseAim = PlayerInput::lockControllerAim = true;
    InputController::FreeMenus();
    InputController::claimedInputDevices.clear();
    // The controller is reached through its instance, not through statics. Only these two fields
    // are set, and together, so that the device class and the touch interface agree.
    ActionsController& actions = ActionsController::Instance();
    actions.currentDeviceClass = DeviceClass::TouchScreen;
    actions.showsTouchUI = true;
}
