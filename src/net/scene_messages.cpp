// The messages that hold both devices in the same scene and share what happens in it.

#include "engine/engine.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/scene_names.h"
#include "game/game_controller.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "net/player_sync.h"
#include "rooms/boss/boss_room.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/portals/exit_portal.h"
#include "rooms/portals/portal.h"
#include "rooms/survival/survival_room.h"
#include "ui/menus/level_summary.h"

// Both devices give a room's objects the same names, which is how a message picks one out.
template <class T>
static Ref<T> FindNamed(std::string_view name) {
    for (const Ref<T>& each : Scenes::FindComponents<T>()) {
        if (each->Name() == name) return each;
    }
    return {};
}

void TramsportObject::RunOnChangeScene(const DataInfo& change) {
    // Before anything of this scene is forgotten.
    if (!SceneNames::SceneOfChange(change.info)) throw WireError("it names no scene of the game");
    ++scenesAnnounced;
    ResetSceneCounters();
    HostObject().SceneDataInfo = change;
    Log::Info("<color=#00ff00>清理场景221</color>");
}

void TramsportObject::RunSendEnterNextScene() {
    if (isLoadedScene) OnEnterNextScene();
}

void TramsportObject::RunOnEnterNextScene() {
    const Ref<LevelSummary> summary = LevelSummary::Instance();
    const auto waits = [&] { return summary && summary->activated && !summary->nextLevelName.empty(); };
    // Behind a stalled link the host's closing of the summary can come in the frame that brings its change of scene,
    // before this device's exit has followed that change and opened the summary: it follows it now.
    if (!waits() && HostObject().SceneDataInfo) {
        for (const Ref<NextLevelLoader>& exit : Scenes::FindComponents<NextLevelLoader>())
            if (exit->ReceiveLoad()) break;
    }
    // Only a summary that an exit opened knows where to go.
    if (!waits()) throw WireError("no level summary waits for it");
    ++scenesAnnounced;
    ResetSceneCounters();
    summary->NetDeactivate();
    Log::Info("<color=#00ff00>清理场景3</color>");
}

void TramsportObject::RunGetGamePorgessChange(const std::string& json) {
    const Data record = ParseNetRecord(json);
    std::vector<std::string> order;
    for (const Data& tier : record["tierName"].Items()) order.push_back(tier.String());
    if (!std::is_permutation(order.begin(), order.end(), SceneNames::Tiers().begin(), SceneNames::Tiers().end())) {
        throw WireError("it is no order of the tiers");
    }
    GameController::levelNameList = std::move(order);
}

void TramsportObject::RunGetlayoutGeneratortempStr(const std::string& json) {
    if (const Ref<TramsportObject> guest = BattleServerManager::Client()) guest->layoutGeneratortempStr = json;
}

void TramsportObject::RunReCallMapCreatState() {
    isMapCreated = true;
    mapCreatedScene = scenesAnnounced;
    Log::Info("{} isMapCreated true  ", Name());
}

void TramsportObject::RunOnSnycGCIntVector(IntVect3) {}

void TramsportObject::RunGetSpawnEnemyInfo(const std::string& json) {
    if (BattleServerManager::IsClient()) factoryInfos.push_back(SurvivalPlan::FromJson(json));
}

// The host's plan goes again as it was drawn; the host draws no other.
void TramsportObject::RunAskSurvivalPlan(Vec2 place, int order) {
    const std::optional<SurvivalPlan> plan = SurvivalRoom::SentPlanAt(place, order);
    if (const auto self = BattleServerManager::Self(); self && plan) self->SetSpawnEnemyInfo(plan->ToJson());
}

// The host may have found it while this device still builds the floor, whose start would forget it.
void TramsportObject::RunOnPlaceFound(int place) {
    if (!BattleServerManager::IsClient()) return;
    if (place < 0 || place >= std::ssize(EnumValues<CompassIndicatorType>()))
        throw WireError("it names no kind of place");
    placesFound.emplace_back(scenesAnnounced, place);
}

void TramsportObject::RunSetSurvivalEnableNextRooms(int roomIndex) {
    if (BattleServerManager::IsClient()) OwnObject().survivalRoomFreeId = roomIndex;
}

void TramsportObject::RunGetminiBossSelected(int groupIndex) { miniBossSelectedIndex = groupIndex; }

void TramsportObject::RunOnDestructibleBreak(const std::string& objectName) {
    if (BattleServerManager::IsClient()) scene_breakName.push_back(objectName);
}

void TramsportObject::RunOnCreatTreasureChest(const std::string& chestName) {
    Log::Info("--------------Online--------treauseName----------------------{}", chestName);
    OwnObject().treasureChestColltion.push_back(chestName);
}

void TramsportObject::RunAttackTreasureChestElemental(const std::string& chestName, bool right) {
    const auto chest = FindNamed<TreasureChestElemental>(chestName);
    if (!chest) return;
    right ? chest->AdvanceElementSequence() : chest->ResetElementSequence();
}

void TramsportObject::RunPortalTeleportPlayer(const std::string& portalName) {
    if (const auto portal = FindNamed<Portal>(portalName)) portal->TeleportPlayer();
}

void TramsportObject::RunOnBossRoomEventTrigger(int playerID) {
    if (const auto room = Scenes::FindComponent<BossRoomEventHandler>()) room->NetBossTrigger(playerID);
}

void TramsportObject::RunGetPvPEnter(const std::string& exitName) {
    const Ref<SceneObject> exit = Scenes::Find(exitName);
    if (!exit) return;
    exit->Call("Deactivate");
    exit->Call("Close");
}

void TramsportObject::RunGetGoHome() {
    const Ref<EndingAltar> altar = Scenes::FindComponent<EndingAltar>();
    if (!altar) return;
    altar->Deactivate();
    altar->Close();
}

void TramsportObject::RunOnLevelChange(const std::string& levelName) {
    if (!SceneNames::IsKnown(levelName)) throw WireError("it names no scene of the game");
    ++scenesAnnounced;
    GameController::LoadLevel(levelName);
}

void TramsportObject::RunOnSetDeathNext(int option) { HostObject().deathLevelIndex = option; }
