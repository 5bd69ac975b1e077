// The controller's creation, and with it the creation of everything that outlives a scene.

#include "game/flow/start_up.h"
#include "core/assets/asset_lookup.h"
#include "core/collisions.h"
#include "core/skills/stat_manager.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "engine/assets/content_check.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/effect_pools.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run/achievement_manager.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "relics/loot/loot_manager.h"

namespace {

// Behind the title screen the start-up takes one step a frame, so that the screen keeps moving.
Wait Pace(bool runAsync) {
    // The unpaced case waits on a condition that already holds, so that one routine body serves
    // both.
    return runAsync ? NextFrame() : Until([] { return true; });
}

// The list is a static inside a function because the registrations run while other files' statics
// are still being initialised, in no fixed order. The first caller builds it.
std::vector<const StartUpObject*>& Registered() {
    static std::vector<const StartUpObject*> objects;
    return objects;
}

}  // namespace

StartUpObject::StartUpObject(Stage stage, int rank, std::string name, std::string templatePath, Keep keep)
    : stage(stage), rank(rank), name(std::move(name)), templatePath(std::move(templatePath)), keep(std::move(keep)) {
    // Only the address is kept, so a registered object must stay where it is for as long as the
    // list is used. The macro makes each one a static.
    Registered().push_back(this);
}

std::vector<const StartUpObject*> StartUpObject::Of(Stage stage) {
    std::vector<const StartUpObject*> objects;
    std::ranges::copy_if(Registered(), std::back_inserter(objects),
                         [stage](const StartUpObject* object) { return object->stage == stage; });
    // The name settles equal ranks; otherwise the order would hang on which file registered first.
    std::ranges::sort(objects, {}, [](const StartUpObject* object) { return std::tie(object->rank, object->name); });
    return objects;
}

void StartUpObject::Make() const {
    made = GameController::InstantiateIfNotPresent(name, templatePath);
    // For a template that is not built there is no object, and the reference to be filled keeps
    // what it held.
    if (made && keep) keep(*made);
}

void GameController::Awake() {
    // A second controller removes itself and returns before the lines below, so it neither loads
    // the save again nor clears the flags of the first.
    if (instance && instance != this) {
        SetEnabled(false);
        DestroyObject();
        return;
    }
    instance = this;
    Object().SurviveLoads();
    // What outlives a scene belongs to the controller that made it: a new one makes its own.
    coreDependenciesLoaded = secondaryDependenciesLoaded = effectsPoolsLoaded = false;

    AssetLookup::LoadBundle();
    TimerService::InitStopwatch();
    // The settings have to be loaded before InitializeScene, which reads the language from them by
    // way of LoadCoreDependencies.
    GameDataManager::LoadSettings();
    GameDataManager::Load();
    GameDataManager::LoadGameVars();
    GameDataManager::LoadGameLevelData();
    InitData();
    InitializeScene();
    LootManager::Initialize();
    ChaosCollisions::InitializeLayermasks();
    AchievementManager::Initialize();
    LevelRoute::SetNextLevelName("");
}

void GameController::Start() {
    // This can raise a joined flag when a player object is present, but it does not clear one that
    // is already set.
    Roster::p1Joined = Roster::p1Joined || Roster::playerScripts[0];
    Roster::p2Joined = Roster::p2Joined || Roster::playerScripts[1];
    TextManager::SetAllUITexts();
}

void GameController::InitData() {
    StatManager::LoadPlayerSkills();
    for (const char* category : {"", "FFA", "Only", "Scaled", "AsAlly"}) StatManager::LoadEnemySkills(category);
}

void GameController::InitializeScene() {
    // A scene may bring the camera with it, but none has to.
    GameScreens::cameraController = CameraController::Instance();
    InstantiateIfNotPresent(GameScreens::cameraController, "MainCamera", "Assets/Templates/MainCamera.template");

    LoadCoreDependencies();
    // Only in these two scenes is the work below spread over frames. Both routines get the same
    // answer, and each raises its own flag when it is through.
    const bool runAsync = Scenes::Active() == "TitleScreen" || Scenes::Active() == "InitialLoad";
    StartRoutine(LoadSecondaryDependencies(runAsync));
    StartRoutine(LoadEffectsPools(runAsync));
}

Ref<SceneObject> GameController::InstantiateIfNotPresent(std::string_view gameObjName, std::string_view resourcePath) {
    // The name alone decides, so two start-up objects must not share one. An object that is found
    // is returned as it is, without being told to survive loads.
    if (const Ref<SceneObject> present = Scenes::Find(gameObjName)) return present;
    const std::string_view id = AssetLookup::IdOf(resourcePath);
    // Null comes back only if the template is both missing and listed as not built. A missing one
    // that is not listed still goes on to Instantiate.
    if (!Template::Find(id) && IsListedAsNotBuilt(Format("Templates/{}.template", id))) return nullptr;
    const Ref<SceneObject> object = Instantiate(id);
    object->SetName(std::string(gameObjName));
    object->SurviveLoads();
    return object;
}

void GameController::LoadCoreDependencies() {
    if (coreDependenciesLoaded) return;
    // The language comes first, so that texts looked up while the core objects are made are in the
    // chosen one.
    TextManager::SetLanguage(GameDataManager::gameSettings.language);
    for (const StartUpObject* object : StartUpObject::Of(StartUpObject::Stage::Core)) object->Make();
    coreDependenciesLoaded = true;
}

Routine GameController::LoadSecondaryDependencies(bool runAsync) {
    for (const StartUpObject* object : StartUpObject::Of(StartUpObject::Stage::Later)) {
        object->Make();
        // The wait follows each object, so with ten of them the paced start-up takes about ten
        // frames, and secondaryDependenciesLoaded stays false until the last is made.
        co_await Pace(runAsync);
    }
    if (runAsync) Enemy::EnemyTemplateObjects();
    secondaryDependenciesLoaded = true;
}

Routine GameController::LoadEffectsPools(bool runAsync) {
    co_await EffectPools::Load(runAsync);
    effectsPoolsLoaded = true;
}
