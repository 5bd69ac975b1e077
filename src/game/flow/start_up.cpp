// The controller's creation, and with it the creation of everything that outlives a scene.

#include "core/collisions.h"
#include "core/globals.h"
#include "core/pools/pool_manager.h"
#include "core/skills/stat_manager.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "engine/assets/content_check.h"
#include "engine/engine.h"
#include "fx/effect_pools.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/run/achievement_manager.h"
#include "game/run/run_modifier.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/text/text_manager.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_fullscreen.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/item_spawner.h"
#include "services/start/loading_screen.h"
#include "ui/developer/debug_menu.h"
#include "ui/hud/compass.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/mouse_cursor.h"
#include "ui/hud/overlay_effects.h"
#include "ui/hud/player_status_bar.h"
#include "ui/hud/stage_title.h"
#include "ui/hud/unlock_notifier.h"
#include "ui/menus/character_select.h"
#include "ui/menus/level_summary.h"
#include "ui/menus/notices.h"
#include "ui/options/pad_options.h"
#include "ui/room/run_history.h"

namespace {

// Behind the title screen the start-up takes one step a frame, so that the screen keeps moving.
Wait Pace(bool runAsync) {
    return runAsync ? NextFrame() : Until([] { return true; });
}

}  // namespace

void GameController::Awake() {
    if (instance && instance != this) {
        SetEnabled(false);
        DestroyObject();
        return;
    }
    instance = this;
    Object().SurviveLoads();

    DororEruzer::LoadBundle();
    VodezUzavaduzu::InitStopwatch();
    GameDataManager::LoadSettings();
    GameDataManager::Load();
    GameDataManager::LoadGameVars();
    GameDataManager::LoadGameLevelData();
    InitData();
    InitializeScene();
    LootManager::Initialize();
    ChaosCollisions::InitializeLayermasks();
    AchievementManager::Initialize();
    SetNextLevelName("");
}

void GameController::Start() {
    p1Joined = p1Joined || playerScripts[0];
    p2Joined = p2Joined || playerScripts[1];
    TextManager::SetAllUITexts();
}

void GameController::InitData() {
    StatManager::LoadPlayerSkills();
    for (const char* category : {"", "FFA", "Only", "Scaled", "AsAlly"}) StatManager::LoadEnemySkills(category);
}

void GameController::InitializeScene() {
    // A scene may bring the camera with it, but none has to.
    cameraController = CameraController::Instance();
    InstantiateIfNotPresent(cameraController, "MainCamera", "Assets/Templates/MainCamera.template");

    LoadCoreDependencies();
    const bool runAsync = Scenes::Active() == "TitleScreen" || Scenes::Active() == "InitialLoad";
    StartRoutine(LoadSecondaryDependencies(runAsync));
    StartRoutine(LoadEffectsPools(runAsync));
}

Ref<SceneObject> GameController::InstantiateIfNotPresent(std::string_view gameObjName, std::string_view resourcePath) {
    if (const Ref<SceneObject> present = Scenes::Find(gameObjName)) return present;
    const std::string_view id = DororEruzer::IdOf(resourcePath);
    if (!Template::Find(id) && IsListedAsNotBuilt(Format("Templates/{}.template", id))) return nullptr;
    const Ref<SceneObject> object = Instantiate(id);
    object->SetName(std::string(gameObjName));
    object->SurviveLoads();
    return object;
}

void GameController::LoadCoreDependencies() {
    if (coreDependenciesLoaded) return;
    InstantiateIfNotPresent("InputController", "Assets/Templates/InputController.template");
    InstantiateIfNotPresent(soundManager, "SoundManager", "Assets/Templates/SoundManager.template");
    TextManager::SetLanguage(GameDataManager::gameSettings.ravudUvez);
    InstantiateIfNotPresent("EventSystem", "Assets/Templates/UI/EventSystem.template");
    InstantiateIfNotPresent(mouseCursor, "MouseCursor", "Assets/Templates/UI/RuvirAzoraZivuzo.template");
    InstantiateIfNotPresent("ConfirmHandlerUI", "Assets/Templates/UI/ConfirmHandlerUI.template");
    InstantiateIfNotPresent("SelectDialog", "Assets/Templates/UI/SelectDialog.template");
    InstantiateIfNotPresent("GlobalDialog", "Assets/Templates/UI/GlobalDialog.template");
    InstantiateIfNotPresent("DeathSummary", "Assets/Templates/UI/DeathSummary.template");
    InstantiateIfNotPresent("OptionsMenuSetting_new", "Assets/Templates/UI/OptionsMenuSetting_new.template");
    InstantiateIfNotPresent("OptionsButton", "Assets/Templates/UI/OptionsButton.template");
    InstantiateIfNotPresent("DIYKeyMenu", "Assets/Templates/UI/DIYKeyMenu.template");
    InstantiateIfNotPresent(gameUI, "GameUI", "Assets/Templates/UI/GameUI.template");
    optionsMenu =
        InstantiateIfNotPresent("PadMenus", "Assets/Templates/UI/PadMenus.template")->Find<OptionsMenu>("OptionsMenu");
    InstantiateIfNotPresent(loadingScreen, "LoadingScreen", "Assets/Templates/UI/LoadingScreen.template");
    InstantiateIfNotPresent(minimap, "MinimapCamera", "Assets/Templates/Environment/MinimapCamera.template");
    InstantiateIfNotPresent(minimapFullscreen, "MinimapFullscreenCamera",
                            "Assets/Templates/Environment/MinimapFullscreenCamera.template");
    InstantiateIfNotPresent(runHistoryUI, "RunHistoryUI", "Assets/Templates/UI/RunHistoryUI.template");
    coreDependenciesLoaded = true;
}

Routine GameController::LoadSecondaryDependencies(bool runAsync) {
    InstantiateIfNotPresent("TimeScaleController", "Assets/Templates/TimeScaleController.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(itemSpawner, "ItemSpawner", "Assets/Templates/Items/ItemSpawner.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(runModifier, "RunModifier", "Assets/Templates/RunModifier.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(characterSelectUI, "CharacterSelectUI", "Assets/Templates/UI/CharacterSelectUI.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(levelSummary, "LevelSummary", "Assets/Templates/UI/LevelSummary.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(stageTitleUI, "StageTitleUI", "Assets/Templates/UI/StageTitleUI.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(unlockNotifier, "UnlockNotifier", "Assets/Templates/UI/UnlockNotifier.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(overlayEffects, "OverlayEffects", "Assets/Templates/UI/OverlayEffects.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(disconnectUI, "DisconnectUI", "Assets/Templates/UI/DisconnectUI.template");
    co_await Pace(runAsync);
    InstantiateIfNotPresent(compass, "Compass", "Assets/Templates/UI/Compass.template");
    co_await Pace(runAsync);
    PoolManager::CreatePool<ParticleEffect>("Assets/Templates/Effects/UI/StunRecoverEmote.template", 4);
    co_await Pace(runAsync);
    PoolManager::CreatePool<ParticleEffect>("Assets/Templates/Effects/UI/AlertEmote.template", 4);
    co_await Pace(runAsync);
    if (runAsync) Enemy::EnemyTemplateObjects();

    for (size_t i = 0; i < playerStatusBars.size(); ++i) {
        InstantiateIfNotPresent(playerStatusBars[i], Format("PlayerStatusBar{}", i + 1),
                                "Assets/Templates/UI/PlayerStatusBar.template");
    }
    co_await Pace(runAsync);
    InstantiateIfNotPresent(debugMenu, "DebugMenu", "Assets/Templates/UI/DebugMenu.template");
    secondaryDependenciesLoaded = true;
}

Routine GameController::LoadEffectsPools(bool runAsync) {
    co_await EffectPools::Load(runAsync);
    effectsPoolsLoaded = true;
}
