// Scenes, the run's counters and the language.

#include "allies/npc/services/run_setup_npcs.h"
#include "core/device_role.h"
#include "core/language.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/camera/camera_controller.h"
#include "game/flow/party.h"
#include "game/flow/scene_names.h"
#include "game/game_controller.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run/run_modifier.h"
#include "game/run/run_mods.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/text/language_picker.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/skills/skill_state.h"
#include "playtest/script.h"
#include "relics/loot/loot_manager.h"

NET_SENDS(TransportObject, LevelChange, (const std::string& levelName));

PLAYTEST_COMMAND("scene") {
    constexpr int longestLoad = 7200;
    const std::string name = words.Word();
    if (!GameController::Instance() && !Scenes::IsLoaded("InitialLoad")) Instantiate("GameController");
    Script::RunFrames(1);
    GameDataManager::gameData.tutorialCleared = true;
    // A host takes its guest along; its own change begins as its word comes back to it.
    if (const Ref<TransportObject> self = BattleServerManager::IsHost() ? BattleServerManager::Self() : nullptr) {
        Net::LevelChange(self, name);
        if (!Script::RunUntil([] { return IsChangingScene(); }, longestLoad)) {
            throw ScriptFailure("the scene {} does not begin to load", name);
        }
    } else {
        LoadLevel(name);
    }
    if (!Script::RunUntil([] { return !IsChangingScene(); }, longestLoad)) {
        throw ScriptFailure("the scene {} does not finish loading", name);
    }
    if (Roster::activePlayers.empty() && !BattleServerManager::IsNetworked() && Scenes::Find("PlayerSpawnArea")) {
        Party::Join();
        Script::RunFrames(1);
    }
}

// first-tier NAME: the run's tiers are shuffled afresh with that one first, as a choice of the next one does; a host
// tells its guest of the order. For scripts that play one tier whatever the seed.
PLAYTEST_COMMAND("first-tier") {
    const std::string name = words.Word();
    if (std::ranges::count(SceneNames::Tiers(), name) == 0) throw ScriptFailure("{} is no tier", name);
    if (BattleServerManager::IsClient()) throw ScriptFailure("the host chooses the order");
    LevelRoute::SetNextLevelName(name);
}

// cleared-game [CHAOS]: the saved game of one who has beaten the last boss before and has unlocked the first CHAOS
// built chaos arcana (none by default), as a returning winner comes back to the last hall. The players in play and
// those made from now on have them.
PLAYTEST_COMMAND("cleared-game") {
    const int chaos = words.AtEnd() ? 0 : words.Int();
    std::vector<std::string> built;
    for (const std::string& id : LootManager::ChaosSkillList()) {
        if (ArcanaRegistry::IsBuilt(id)) built.push_back(id);
    }
    if (chaos < 0 || chaos > static_cast<int>(built.size()))
        throw ScriptFailure("there are {} chaos arcana, not {}", built.size(), chaos);
    GameData& data = GameDataManager::gameData;
    if (!GameDataManager::GameCleared()) data.gameStats.EnemyDefeated("FinalBoss");
    for (int i = 0; i < chaos; ++i) data.skillDataDictionary[built[static_cast<size_t>(i)]].isUnlocked = true;
    data.PullSkillData();
}

// Saved with the settings, as the options save it, so that one chosen before `boot` is the one that the title finds.
PLAYTEST_COMMAND("language") {
    ChangeLanguages::SetLanguage(words.Enum<Language>());
    GameDataManager::SaveSettings();
}

PLAYTEST_STATE("1 game flow") {
    state.Set("loading", IsChangingScene());
    state.Set("stage", RunCounters::stageCount);
    state.Set("tier", RunCounters::tierCount);
    state.Set("loop", RunCounters::loopCount);
    state.Set("bossRush", RunCounters::IsBossRush());
    // The stages that the run's summary lists with their times, as a boss rush does.
    state.Set("stagesTimed", static_cast<int>(RunData::timestampList.size()));
    Data& stageTimes = state.Set("stageTimes", Data::List());
    for (const RunData::TimeStamp& stamp : RunData::timestampList) stageTimes.Add(stamp.totalTime);
    // The money that the floor's and the run's summaries count as taken.
    state.Set("tallies", Data::Map({{"floorGold", RunCounters::levelGold},
                                    {"floorPlatinum", RunCounters::levelPlat},
                                    {"runGold", RunCounters::totalGold},
                                    {"runPlatinum", RunCounters::totalPlat},
                                    {"floorTime", RunCounters::levelTime},
                                    {"runTime", RunCounters::totalTime}}));
    // What the town's sellers have sold this visit, and the run's modes.
    Data& mods = state.Set("runMods", Data::List());
    for (const char* id : {EasyRunMod::staticID, HardRunMod::staticID, RandRunMod::staticID, RushRunMod::staticID})
        if (RunModifier::RunHasMod(id)) mods.Add(id);
    state.Set("foreseen", ElementSeerNpc::levelLocked ? LevelRoute::NextLevelName() : std::string());
    // The floor's enemies, and how many have fallen, as the bar of skulls shows them.
    state.Set("fallen", Data::Map({{"count", Level::enemiesDefeatedCount}, {"of", Level::totalEnemyCount}}));
    state.Set("network", EnumName(BattleServerManager::State));
    const Vec2 camera = CameraController::V2Position();
    state.Set("camera", Data::Map({{"x", camera.x}, {"y", camera.y}}));
}
