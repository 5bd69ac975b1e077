/*
 * Holds the run's modifiers by id in one component that outlives scene loads, and passes scene
 * events on to them. AddMod stores a modifier and may activate it at once; after that
 * OnSceneLoaded and OnLoadComplete call the hooks that its flags ask for. A scene load with
 * resetHubVars set ends them all instead.
 */
#include "game/run/run_modifier.h"

#include "core/globals.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/records/game_settings.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "services/start/loading_screen.h"

REGISTER_COMPONENT(RunModifier);
START_UP_OBJECT(Later, 30, "RunModifier", "Assets/Templates/RunModifier.template", GameScreens::runModifier);

void RunModifier::AddRunMod(std::unique_ptr<RunMod> mod) {
    if (const Ref<RunModifier> modifier = GameScreens::runModifier) modifier->AddMod(std::move(mod));
}

bool RunModifier::RunHasMod(std::string_view modID) {
    const Ref<RunModifier> modifier = GameScreens::runModifier;
    return modifier && modifier->HasMod(modID);
}

void RunModifier::Awake() {
    // A second holder destroys itself, so the modifiers already collected stay with the first.
    if (instance && instance != this) return DestroyObject();
    instance = this;
    Object().SurviveLoads();
}

void RunModifier::Start() {
    if (const Ref<LoadingScreen> screen = LoadingScreen::Instance())
        screen->loadCompleteEventHandlers.Add(this, &RunModifier::OnLoadComplete);
}

void RunModifier::AddMod(std::unique_ptr<RunMod> mod) {
    // The reference stays good after the move, which hands over ownership without moving the
    // object.
    RunMod& added = *mod;
    runMods[added.modID] = std::move(mod);
    ++GameDataManager::gameSettings.runModsCount;
    if (added.activateImmediately) added.Activate();
}

void RunModifier::DeactivateAllMods() {
    for (const auto& [id, mod] : runMods) mod->Deactivate();
}

void RunModifier::RemoveAllMods() {
    // The effects live in statics and settings outside the modifiers, so they must be undone
    // before clear destroys the objects that can undo them.
    DeactivateAllMods();
    runMods.clear();
    GameDataManager::gameSettings.runModsCount = 0;
}

void RunModifier::OnSceneLoaded(const std::string& scene) {
    if (runMods.empty()) return;
    // Tested before the kind of scene, so the reset also takes effect in scenes that are not game
    // scenes.
    if (RunCounters::resetHubVars) return RemoveAllMods();
    if (!Globals::InGameScene(scene)) return;
    for (const auto& [id, mod] : runMods) {
        if (mod->useOnLevelWasLoaded) mod->OnLevelWasLoaded();
    }
}

void RunModifier::OnLoadComplete() {
    if (!Globals::InGameScene()) return;
    for (const auto& [id, mod] : runMods) {
        if (mod->useOnLoadComplete) mod->OnLoadComplete();
    }
}
