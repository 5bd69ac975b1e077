// A scene change from the request to the lifting of the loading screen.

#include <memory>

#include "core/globals.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/net_message.h"
#include "engine/render/light.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "game/camera/camera_controller.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/party.h"
#include "game/flow/run_progress.h"
#include "game/flow/scene_names.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/run_modifier.h"
#include "game/run/run_mods.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/layout_editor.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/outfits/outfit.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/item_spawner.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/relic_stand.h"
#include "services/start/loading_screen.h"
#include "services/title/title_screen.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/overlay_effects.h"
#include "ui/hud/unlock_notifier.h"
#include "ui/menus/credits.h"
#include "ui/menus/notices.h"
#include "ui/options/options_menu.h"

NET_SENDS(TransportObject, GameLevelSet2, ());
NET_SENDS(TransportObject, SetLoadedState, (bool loaded));

namespace {

// Whether the host's report of a scene built, which this guest holds, is of the scene that it is about to load: the
// host announced that change, and built the scene after it, before this device began to follow. The report comes once.
bool HoldsHostsReportOfNextScene() {
    static int announcedAtLastChange = 0;
    const int announced = std::exchange(announcedAtLastChange, TransportObject::ScenesAnnounced());
    const Ref<TransportObject> host = BattleServerManager::Server();
    return BattleServerManager::IsClient() && host && host->isMapCreated &&
           announced != TransportObject::ScenesAnnounced() &&
           host->mapCreatedScene == TransportObject::ScenesAnnounced();
}

// Nobody may be hit from here until both devices have the new scene. The reports of the scene built are forgotten as
// the change begins, except one of the new scene itself, and not again as it loads: the other device may have built
// the new scene meanwhile, and it reports that once.
void AnnounceSceneChangeToNetwork(bool begins) {
    DisconnectUI::lastState = BattleServerManager::State;
    if (const auto self = BattleServerManager::Self()) Net::SetLoadedState(self, false);
    if (BattleServerManager* network = BattleServerManager::Instance()) {
        network->onClientDisconnect.Clear();
        network->onClientDisconnect.Add(network, &BattleServerManager::OpenDisconnectPanel);
    }
    if (begins) {
        const bool keepsHostsReport = HoldsHostsReportOfNextScene();
        for (const auto& object : {BattleServerManager::Server(), BattleServerManager::Client()}) {
            if (object) object->isMapCreated = false;
        }
        if (keepsHostsReport) BattleServerManager::Server()->isMapCreated = true;
    }
    Party::SetHurtBoxesActive(false);
}

void ClearInterface([[maybe_unused]] std::string_view nextScene) {
    if (GameScreens::overlayEffects) GameScreens::overlayEffects->anim->Play("Hidden");
    DialogManager::Deactivate(true);
    // Nothing is bought or won in the duels' lobby and arena.
    GameUI::SetMoneyStatus(nextScene != "Tutorial" && nextScene != "Epilogue" && !Contains(nextScene, "PvP"));
}

void ClearFloorOffers() {
    SkillStoreItem::ResetSpawnedSkills();
    ItemStoreItem::ResetSpawnedItems();
    LootManager::Reset();
}

void TakeUpSceneMarkers() {
    if (const Ref<CameraController> camera = GameScreens::cameraController) {
        const Ref<SceneObject> area = Scenes::Find("CameraSpawnArea");
        camera->SetPosition(area ? area->Position() : camera->spawnPos);
    }
    if (const Ref<SceneObject> light = Scenes::Find("StageLight")) GameScreens::stageLight = light->Get<Light>();
    if (const Ref<SceneObject> area = Scenes::Find("PlayerSpawnArea")) Party::MoveTo(area->Position());
}

void ShowTouchButtons(std::string_view scene) {
    if (scene == "Epilogue") {
        GameScreens::gameUI->IfShowJump(true);
        return;
    }
    const bool canGoBack =
        Globals::InGameScene(scene) || scene == "Tutorial" || scene == "PlayerRoom" || scene == "Hub";
    GameScreens::gameUI->IfShowBack(canGoBack);
}

// It is earned in the thick of a boss fight, so its notice waits for the next scene.
void ShowComboNotice() {
    GameData& data = GameDataManager::gameData;
    if (data.hitSpellComboIsShow || !data.GetAchievementData(Achievement::HitSpellCombo).isUnlock) return;
    if (GameScreens::unlockNotifier) {
        GameScreens::unlockNotifier->Notify("HitSpellCombo", UnlockNotifier::NoticeType::Achievement);
    }
    data.hitSpellComboIsShow = true;
}

}  // namespace

void LoadLevel(std::string givenLevelName) {
    if (!Scenes::Exists(SceneNames::StandIn(givenLevelName))) {
        Log::Error("There is no scene \"{}\"", givenLevelName);
        return;
    }
    GameController& controller = *GameController::instance;
    controller.skillIndex = controller.cursedIndex = controller.itemIndex = controller.outfitIndex = 0;
    // A talk does not go on over the loading screen.
    DialogManager::CloseWithScene();
    const bool queued = !GameController::queuedLevelName.empty();
    if (BattleServerManager::IsNetworked()) AnnounceSceneChangeToNetwork(!queued);
    queued ? GameController::LoadQueuedLevel(givenLevelName) : GameController::QueueLevel(givenLevelName);
}

bool IsChangingScene() {
    return LoadingScreen::loading || !GameController::queuedLevelName.empty() || Scenes::IsLoading() ||
           LevelGenerator::IsBuilding();
}

// The frames between the two phases get the loading screen drawn before the long one.
void GameController::QueueLevel(const std::string& name) {
    // With two devices the other one may lead on while a menu is open here.
    DIYKeyMenu::Instance()->Object().SetActive(false);
    if (TabbedOptionsMenu::Instance()->IsOpen()) TabbedOptionsMenu::Instance()->Close();
    curSkipLevelLoadFrame = skipLevelLoadFrames;
    queuedLevelName = name;
    DisplayLoadingScreen(SceneNames::StandIn(name));
    for (Roster::Objects* list :
         {&Roster::players, &Roster::ghosts, &Roster::allies, &Roster::enemies, &Roster::bosses})
        list->clear();
    Roster::previousPlayers.clear();
    ClearLevelStats();
    if (GameScreens::itemSpawner) GameScreens::itemSpawner->Reset();
}

void GameController::LoadQueuedLevel(const std::string& name) {
    const std::string scene = SceneNames::StandIn(name);
    queuedLevelName.clear();
    curSkipLevelLoadFrame = 0;
    LevelRoute::prevLevelName = Scenes::Active();

    ClearInterface(scene);
    NextLevelLoader::SetLevelInfo(scene);
    Roster::PauseAllPlayers(true);
    // Written while the loading screen shows, so that no frame behind it waits for the device.
    GameDataManager::SaveBehind(true, LevelRoute::prevLevelName == "PlayerRoom" || LevelRoute::prevLevelName == "PvP");
    ClearFloorOffers();
    if (resetCameraOnLoadLevel && GameScreens::cameraController) GameScreens::cameraController->ReleaseLocks();
    Outfit::UpdateStarterOutfits(scene);
    RunCounters::pauseTimer = false;
    GameScreens::loadingScreen->loadCompleteEventHandlers.Add(OnLoadComplete);

    RunProgress::Enter(scene, name);
    if (SceneNames::EndsRun(name)) {
        RunProgress::Win();
        Credits::transitionToTitle = false;
        // Watching the credits is no part of the run's time.
        RunCounters::pauseTimer = scene == "Credits";
    }

    LevelRoute::levelLoadEventHandlers(scene, LevelRoute::prevLevelName);
    LevelRoute::currentLevelName = scene;
    Scenes::Load(scene);
    // The next frame builds the scene. A floor is the most of what the last scene leaves to be destroyed, and goes in
    // this one, so that no frame behind the loading screen does both.
    if (Level::levelContainer) Level::levelContainer->Destroy();
    if (BattleServerManager::Self() && scene != "TitleScreen") {
        BattleServerManager::Instance()->StartRoutine(TransportObject::OnWaitLoadSceneOver());
    } else {
        Party::SetHurtBoxesActive(true);
    }
}

void GameController::DisplayLoadingScreen(std::string_view levelName) {
    Roster::PauseAllPlayers(true);
    Party::Hide();
    const bool showsProgress = NextLevelLoader::InTierScene(levelName) || NextLevelLoader::InBossScene(levelName);
    const bool isSilent = showsProgress || levelName == "Credits" || levelName == "PlayerRoomTutorial";
    const std::string prompt = isSilent ? "" : TextManager::GetUIText("loadingScreen-loading");
    GameScreens::loadingScreen->SetPromptText(prompt);
    GameScreens::loadingScreen->SetProgressText("");
    GameScreens::loadingScreen->Enable(showsProgress);
}

void GameController::OnSceneLoaded(const std::string& scene) {
    // The first scene adds the title screen to itself, which is no scene change.
    if (instance != this || scene != Scenes::Active()) return;
    GameScreens::gameUI->IfShowBack(false);
    const float brightness = GameDataManager::gameSettings.brightness;
    Light::SetAmbient({brightness, brightness, brightness, brightness});
    inGameScene = Globals::InGameScene(scene);
    Party::SetHoldsAtExit(false);
    TakeUpSceneMarkers();

    if (NextLevelLoader::InTierScene(scene)) {
        // The generator lifts the loading screen when the floor is built.
        StartRoutine(LevelGenerator::Generate(this));
    } else if (scene == "TitleScreen") {
        GameScreens::loadingScreen->FadeOut();
    } else if (scene == "Excessive") {
        TitleScreen::firstInGame = false;
        StartRoutine(WaitForDependenciesToLoadDontFadeOut());
    } else {
        StartRoutine(WaitForDependenciesToLoad());
    }
}

Routine GameController::WaitForDependenciesToLoad() {
    co_await Until([] { return coreDependenciesLoaded && secondaryDependenciesLoaded && effectsPoolsLoaded; });
    GameScreens::loadingScreen->FadeOut();
}

// Continues a saved run. The player joins in this empty scene, unseen, and is then taken to the right floor.
Routine GameController::WaitForDependenciesToLoadDontFadeOut() {
    constexpr float joinTime = 1, arrivalTime = 3;
    GameScreens::loadingScreen->StopLoading();
    co_await Seconds(joinTime);
    // This scene has let the run's modifiers go: a hard run goes on as hard as it was bought.
    if (GameDataManager::gameLevelData.hardRun) RunModifier::AddRunMod(std::make_unique<HardRunMod>());
    SceneObject::Create("ContinuedRunExit")->Add<NextLevelLoader>()->LoadNextLevel();
    co_await Seconds(arrivalTime);
    GetGameLevelPlayerData();
}

void GameController::OnLoadComplete() {
    ShowTouchButtons(Scenes::Active());
    if (!LevelRoute::prevLevelName.empty() && NextLevelLoader::InBossScene(LevelRoute::prevLevelName))
        ShowComboNotice();
    if (const auto self = BattleServerManager::Self()) {
        Net::SetLoadedState(self, true);
        if (BattleServerManager::IsHost()) Net::GameLevelSet2(self);
    }
}
