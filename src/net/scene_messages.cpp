// The messages that hold both devices in the same scene and share what happens in it.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/globals.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/scene_names.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/run_counters.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/copy_reach.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "rooms/boss/boss_room.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/exit/mini_boss_altar.h"
#include "rooms/portals/exit_portal.h"
#include "rooms/portals/portal.h"
#include "rooms/survival/survival_room.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/level_summary.h"

NET_SENDS(TransportObject, OnEnterNextScene, ());
NET_SENDS(TransportObject, GetGameProgressChange, (const std::string& json));
NET_SENDS(TransportObject, OnChangeScene, (const DataInfo& change));
NET_SENDS(TransportObject, OnLevelChange, (const std::string& levelName));
NET_SENDS(TransportObject, OnSetDeathNext, (int option));
NET_SENDS(TransportObject, OnBossRoomEventTrigger, (int playerID));
NET_SENDS(TransportObject, GetMiniBossSelected, (int groupIndex));
NET_SENDS(TransportObject, GetGoHome, ());
NET_SENDS(TransportObject, SetRunSeed, (uint64_t runSeed));
NET_SENDS(TransportObject, SetRunTimes, (float floorTime, float runTime));
NET_SENDS(TransportObject, SetSpawnEnemyInfo, (const std::string& json));

// Both devices give a room's objects the same names, which is how a message picks one out.
template <class T>
static Ref<T> FindNamed(std::string_view name) {
    for (const Ref<T>& each : Scenes::FindComponents<T>()) {
        if (each->Name() == name) return each;
    }
    return {};
}

// The host's run seed, which the guest takes up as a change of scene begins, so that each scene's streams begin alike
// on both devices from there on, whatever runs each dealt before: home, the hub and the halls, which no layout record
// seeds, deal from them. The host sends it with its word of the change, so it comes before the guest has loaded the
// scene. The guest's looks stay its own.
NET_REMOTE_CALL(TransportObject, SetRunSeed, (uint64_t runSeed)) {
    if (!BattleServerManager::IsClient()) return;
    const Rng looks = Random::Looks();
    Random::Seed(runSeed);
    Random::Looks() = looks;
}

static void TellRunSeed() {
    if (!BattleServerManager::IsHost()) return;
    if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetRunSeed(self, Random::RunSeed());
}

// Whether an exit of this scene leads there, as it would choose on being taken.
static bool AnExitHereLeadsTo(std::string_view scene) {
    return std::ranges::any_of(Scenes::FindComponents<NextLevelLoader>(), [&](const Ref<NextLevelLoader>& exit) {
        // The versus lobby's portals load the arena on each device, with no change of scene.
        if (exit.As<PvpStageLoader>()) return false;
        return (exit->nextLevelName.empty() ? NextLevelLoader::ChooseNextScene() : exit->nextLevelName) == scene;
    });
}

// A guest's word takes both devices only where a way of the host's scene leads: not past floors and bosses that the
// run has yet to meet, nor home from a floor, which starts the run over and forgets its checkpoint, nor to the ending
// before the last hall, which files the run as won, with its time, in the best runs and the achievements of the host's
// saved files. A word that comes once the host has left the scene that it was sent from is late, and moves nobody on.
NET_COMMAND(TransportObject, SendChangeScene, (const DataInfo& change), NetBeginsFloor) {
    const std::optional<std::string_view> scene = SceneNames::SceneOfChange(change.info);
    if (!scene) throw WireError("it names no scene of the game");
    if (BattleServerManager::IsHost() && self.IsPartner() && !AnExitHereLeadsTo(*scene))
        throw WireError("no way of the host's scene leads there");
    Net::SetRunTimes(&self, RunCounters::levelTime, RunCounters::totalTime);
    Net::OnChangeScene(&self, change);
}

// The floor's and the run's times as the host's change of scene leaves the floor, which the summaries show: each
// device's clock began and stopped at frames of its own, and the two read some hundredths apart. Each device takes
// them up as it follows the change.
NET_REMOTE_CALL(TransportObject, SetRunTimes, (float floorTime, float runTime)) {
    const auto isTime = [](float seconds) { return std::isfinite(seconds) && seconds >= 0; };
    if (!isTime(floorTime) || !isTime(runTime)) throw WireError("it is no time");
    TransportObject::HostObject().sceneTimes.emplace(floorTime, runTime);
}

NET_REMOTE_CALL(TransportObject, OnChangeScene, (const DataInfo& change), NetBeginsFloor) {
    // Before anything of this scene is forgotten.
    if (!SceneNames::SceneOfChange(change.info)) throw WireError("it names no scene of the game");
    TellRunSeed();
    self.ResetSceneCounters();
    TransportObject::HostObject().SceneDataInfo = change;
}

// The host's summary closes it for both; a guest's confirm does nothing.
NET_COMMAND(TransportObject, SendEnterNextScene, ()) {
    if (self.IsPartner()) throw WireError("only the host closes the floor's summary");
    if (self.isLoadedScene) Net::OnEnterNextScene(&self);
}

NET_REMOTE_CALL(TransportObject, OnEnterNextScene, (), NetBeginsFloor) {
    const Ref<LevelSummary> summary = LevelSummary::Instance();
    const auto waits = [&] { return summary && summary->activated && !summary->nextLevelName.empty(); };
    // Behind a stalled link the host's closing of the summary can come in the frame that brings its change of scene,
    // before this device's exit has followed that change and opened the summary: it follows it now.
    if (!waits() && TransportObject::HostObject().SceneDataInfo) {
        for (const Ref<NextLevelLoader>& exit : Scenes::FindComponents<NextLevelLoader>())
            if (exit->ReceiveLoad()) break;
    }
    // Only a summary that an exit opened knows where to go.
    if (!waits()) throw WireError("no level summary waits for it");
    TellRunSeed();
    self.ResetSceneCounters();
    summary->NetDeactivate();
}

// The host lays out the run's order of tiers, and the guest takes it; it builds none of its own.
NET_COMMAND(TransportObject, OnGameProgressChange, (const std::string& json)) {
    if (self.IsPartner()) throw WireError("only the host lays out the order of the tiers");
    Net::GetGameProgressChange(&self, json);
}

NET_REMOTE_CALL(TransportObject, GetGameProgressChange, (const std::string& json)) {
    const Data record = ParseNetRecord(json);
    std::vector<std::string> order;
    for (const Data& tier : record["tierName"].Items()) order.push_back(tier.String());
    if (!std::is_permutation(order.begin(), order.end(), SceneNames::Tiers().begin(), SceneNames::Tiers().end())) {
        throw WireError("it is no order of the tiers");
    }
    LevelRoute::levelNameList = std::move(order);
}

NET_RELAY(TransportObject, SetLayoutGeneratorTempStr, GetLayoutGeneratorTempStr, (const std::string& json)) {
    if (const Ref<TransportObject> guest = BattleServerManager::Client()) guest->layoutGeneratorTempStr = json;
}

NET_RELAY(TransportObject, SetMapCreatedState, ReCallMapCreatedState, ()) {
    self.isMapCreated = true;
    self.mapCreatedScene = TransportObject::ScenesAnnounced();
}

NET_RELAY(TransportObject, SyncGCIntVector, OnSyncGCIntVector, (IntVect3)) {}

NET_RELAY(TransportObject, SetSpawnEnemyInfo, GetSpawnEnemyInfo, (const std::string& json), NetOfFloor) {
    if (BattleServerManager::IsClient()) TransportObject::factoryInfos.push_back(SurvivalPlan::FromJson(json));
}

// The host's plan goes again as it was drawn; the host draws no other.
// The guest has waited in vain for the plan of its survival room at that place, of that turn.
NET_COMMAND(TransportObject, AskSurvivalPlan, (Vec2 place, int order), NetOfFloor) {
    const std::optional<SurvivalPlan> plan = SurvivalRoom::SentPlanAt(place, order);
    if (const auto self = BattleServerManager::Self(); self && plan) Net::SetSpawnEnemyInfo(self, plan->ToJson());
}

// The host may have found it while this device still builds the floor, whose start would forget it.
// A player has reached a place of that CompassIndicatorType on the host.
NET_RELAY(TransportObject, SetPlaceFound, OnPlaceFound, (int place), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    if (place < 0 || place >= std::ssize(EnumValues<CompassIndicatorType>()))
        throw WireError("it names no kind of place");
    TransportObject::placesFound.emplace_back(TransportObject::ScenesAnnounced(), place);
}

// The host has begun the wave of its survival room at that place, of that turn.
NET_REMOTE_CALL(TransportObject, SetSurvivalWaveBegun, (Vec2 place, int order), NetOfFloor) {
    constexpr size_t mostWaves = 64;
    if (!BattleServerManager::IsClient()) return;
    if (order < 0) throw WireError("a wave's turn below nought");
    if (TransportObject::wavesBegun.size() >= mostWaves) throw WireError("too many waves wait to begin");
    TransportObject::wavesBegun.emplace_back(place, order);
}

NET_REMOTE_CALL(TransportObject, SetSurvivalEnableNextRooms, (int roomIndex), NetOfFloor) {
    if (BattleServerManager::IsClient()) TransportObject::OwnObject().survivalRoomFreeId = roomIndex;
}

// The exit room's guard wakes where a player takes up its circle: a guest's word of it only where the host's copy of
// its player stands by a circle that has yet to be taken up. The other device's circle takes the group as it comes.
NET_COMMAND(TransportObject, SetMiniBossSelected, (int groupIndex), NetOfFloor) {
    if (const Player* player = self.SendingPartner()) {
        const Ref<MiniBossActivationCircle> circle = CharacterBy<MiniBossActivationCircle>(*player);
        if (!circle || circle->miniBossActivated) throw WireError("no circle here wakes the exit room's guard");
    }
    Net::GetMiniBossSelected(&self, groupIndex);
}

NET_REMOTE_CALL(TransportObject, GetMiniBossSelected, (int groupIndex), NetOfFloor) {
    self.miniBossSelectedIndex = groupIndex;
}

NET_RELAY(TransportObject, SetDestructibleBreak, OnDestructibleBreak, (const std::string& objectName),
          NetOfFloor | NetOnce) {
    if (BattleServerManager::IsClient())
        self.scene_breakName.emplace_back(TransportObject::ScenesAnnounced(), objectName);
}

NET_RELAY(TransportObject, CreateTreasureChest, OnCreateTreasureChest, (const std::string& chestName),
          NetOfFloor | NetOnce) {
    if (BattleServerManager::IsHost() && self.IsPartner() && !FindNamed<TreasureChest>(chestName))
        throw WireError("it names no chest of the host's floor");
    TransportObject::OwnObject().treasureChestCollection.push_back(chestName);
}

NET_REMOTE_CALL(TransportObject, AttackTreasureChestElemental, (const std::string& chestName, bool right), NetOfFloor) {
    const auto chest = FindNamed<TreasureChestElemental>(chestName);
    if (!chest) return;
    right ? chest->AdvanceElementSequence() : chest->ResetElementSequence();
}

NET_REMOTE_CALL(TransportObject, PortalTeleportPlayer, (const std::string& portalName), NetOfFloor) {
    if (const auto portal = FindNamed<Portal>(portalName)) portal->TeleportPlayer();
}

// The host's own trigger sees the guest's copy come in, so a guest's word of it is taken only where that copy stands at
// the trigger of an arena that has yet to seal.
NET_COMMAND(TransportObject, BossRoomEventTrigger, (int playerID), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    const Ref<BossRoomEventHandler> room = Scenes::FindComponent<BossRoomEventHandler>();
    if (const Player* player = self.SendingPartner(); player && (!room || !room->OpensTo(*player, reachOfACopy)))
        throw WireError("no arena here opens to the player");
    Net::OnBossRoomEventTrigger(&self, playerID);
}

// The guest may still be building the hall as the host's player comes into its arena, as in a boss rush, whose players
// come in at the arena's door: its arena takes the word up once it has started, and none of the scene that it is
// leaving does.
NET_REMOTE_CALL(TransportObject, OnBossRoomEventTrigger, (int playerID), NetOfFloor) {
    constexpr size_t mostWords = 8;
    self.RequireSendersPlayer(playerID);
    if (!BattleServerManager::IsClient()) {
        if (const auto room = Scenes::FindComponent<BossRoomEventHandler>()) room->NetBossTrigger(playerID);
        return;
    }
    if (TransportObject::arenasSealed.size() >= mostWords) throw WireError("too many words of arenas sealed wait");
    TransportObject::arenasSealed.emplace_back(TransportObject::ScenesAnnounced(), playerID);
}

NET_RELAY(TransportObject, SetPvPEnter, GetPvPEnter, (const std::string& exitName)) {
    // Only a way out of the versus lobby: the name must not close whatever else answers to "Close".
    const Ref<ExitPortal> exit = Globals::IsPvPScene() ? FindNamed<ExitPortal>(exitName) : nullptr;
    if (!exit && BattleServerManager::IsHost() && self.IsPartner()) throw WireError("it names no way out of the lobby");
    if (!exit) return;
    exit->Object().Call("Deactivate");
    exit->Object().Call("Close");
}

// The ending's altar carries both players home where either takes it: a guest's word only where the host's copy of
// its player stands by it, and once. The copy may already be in the state that the taking put the guest's player in.
NET_COMMAND(TransportObject, SetGoHome, ()) {
    const Ref<EndingAltar> altar = Scenes::FindComponent<EndingAltar>();
    if (const Player* player = self.SendingPartner(); player && (!altar || !altar->TakesHome(*player, reachOfACopy)))
        throw WireError("no altar here takes the player home");
    Net::GetGoHome(&self);
}

NET_REMOTE_CALL(TransportObject, GetGoHome, ()) {
    const Ref<EndingAltar> altar = Scenes::FindComponent<EndingAltar>();
    if (!altar) return;
    altar->Deactivate();
    altar->Close();
}

// The mirror at home leads into the tutorial, and the tutorial's and the museum's button to skip lead home: a guest's
// word takes both devices only along one of those ways from the host's scene.
static bool IsWayOfTheTutorial(std::string_view to, std::string_view from) {
    return to == "Tutorial" ? from == "PlayerRoom" : to == "PlayerRoom" && (from == "Tutorial" || from == "Epilogue");
}

NET_COMMAND(TransportObject, LevelChange, (const std::string& levelName), NetBeginsFloor) {
    if (!SceneNames::IsKnown(levelName)) throw WireError("it names no scene of the game");
    if (BattleServerManager::IsHost() && self.IsPartner() && !IsWayOfTheTutorial(levelName, Scenes::Active()))
        throw WireError("no way to or from the tutorial leads there from the host's scene");
    Net::OnLevelChange(&self, levelName);
}

NET_REMOTE_CALL(TransportObject, OnLevelChange, (const std::string& levelName), NetBeginsFloor) {
    if (!SceneNames::IsKnown(levelName)) throw WireError("it names no scene of the game");
    TellRunSeed();
    LoadLevel(levelName);
}

// The death summary's choice, which each device's summary takes as it comes back. A choice that the host's summary
// does not take (none shows, or one was taken) would wait and lead the next summary away as it opened.
NET_COMMAND(TransportObject, SetDeathNext, (int option)) {
    const Ref<DeathSummaryUI> summary = DeathSummaryUI::Instance();
    if (!summary || !summary->PassesChoice(option)) {
        if (self.IsPartner()) throw WireError("no death summary of the host's waits for that choice");
        return;
    }
    Net::OnSetDeathNext(&self, option);
}

NET_REMOTE_CALL(TransportObject, OnSetDeathNext, (int option)) {
    TransportObject::HostObject().deathLevelIndex = option;
}
