#include "net/player_sync.h"

#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/flow/party.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/hit_replay.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "rooms/destructibles/destructible.h"
#include "services/start/loading_screen.h"
#include "ui/hud/game_ui.h"

NET_SENDS(TransportObject, SetRoomId, (int64_t id));
NET_SENDS(TransportObject, SetSdkName, (const std::string& name));

REGISTER_COMPONENT(TransportObject);

namespace {

constexpr uint32_t hostObjectId = 1;
constexpr float brokenLifetime = 5.0f;

}  // namespace

std::string SurvivalPlan::ToJson() const {
    Data record = Data::Map({{"survivalRoomIndex", survivalRoomIndex},
                             {"enemyNames", Data::ListOf(enemyNames)},
                             {"enemySpawnTimes", Data::ListOf(enemySpawnTimes)}});
    if (place) {
        record.Set("x", place->x);
        record.Set("y", place->y);
        record.Set("order", order);
    }
    return record.Json();
}

SurvivalPlan SurvivalPlan::FromJson(std::string_view json) {
    const Data record = ParseNetRecord(json);
    SurvivalPlan plan{record["survivalRoomIndex"].Int()};
    for (int i = 0; i < record["enemyNames"].Size(); ++i) {
        plan.enemyNames.push_back(record["enemyNames"][i].String());
        plan.enemySpawnTimes.push_back(record["enemySpawnTimes"][i].Float());
    }
    if (record["x"].IsNumber() && record["y"].IsNumber()) plan.place = NetRecordPlace(record);
    plan.order = record["order"].Int();
    return plan;
}

// Out of line, so that the code that receives each message is compiled once.
TransportObject::TransportObject() = default;

void TransportObject::OnStartClient() {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    Object().SurviveLoads();
    IsClient = NetId() != hostObjectId;
    Object().SetName(IsClient ? "Guest " : "Host ");
    (IsClient ? manager->ClientObject : manager->ServerObject) = this;
    if (IsLocalPlayer()) {
        manager->SelfObject = this;
        Net::SetSdkName(this, manager->GetSelfName());
    }
    if (!IsClient) {
        IsReady = IsServer();
        Net::SetRoomId(this, manager->networkDiscovery->response.roomId);
    }
}

void TransportObject::OnDestroy() {
    if (IsLocalPlayer()) Manager()->Shutdown();
}

// One a frame, and only once its object exists here.
void TransportObject::Update() {
    if (IsLocalPlayer()) TakeUpPlacesFound();
    // A blow that opens a chest shows before the chest opens, as it did on the host.
    if (BattleServerManager::IsClient()) ShowHeldHits();
    // All that has come at once, as after a stall, breaks at once: the guest fell a frame further behind the host's
    // breaks with each of them.
    std::erase_if(scene_breakName, [](const std::pair<int, std::string>& word) {
        const Ref<Destructible> broken = Destructible::FindByNetKey(word.second, word.first);
        if (!broken) return false;
        // A part breaks with the whole here too, before the host's word of the part comes.
        if (!broken->destroyed && broken->Object().Call("Break")) broken->Object().Destroy(brokenLifetime);
        return true;
    });
}

void TransportObject::TakeUpPlacesFound() {
    if (placesFound.empty() || !isMapCreated || mapCreatedScene != ScenesAnnounced()) return;
    const std::vector<CompassIndicatorType> places = EnumValues<CompassIndicatorType>();
    for (const auto& [scene, place] : std::exchange(placesFound, {})) {
        if (scene == ScenesAnnounced()) CompassIndicatorTrigger::NoteDiscovery(places[static_cast<size_t>(place)]);
    }
}

void TransportObject::ResetSceneCounters() {
    NetEnemyController::enemyCount = 0;
    netSpawnItemIndex = netSpawnFactoryIndex = netTreasureChestIndex = survivalRoomIndex = 0;
    // What came after the latest change of scene is for the scene that this device is still loading.
    const auto leftBehind = [](const StoreItemInfo& offer) { return offer.scene != ScenesAnnounced(); };
    std::erase_if(skillStoreItemInfo, leftBehind);
    std::erase_if(itemStoreItemInfo, leftBehind);
    factoryInfos.clear();
    wavesBegun.clear();
    std::erase_if(arenasSealed, [](const std::pair<int, int>& word) { return word.first != ScenesAnnounced(); });
    // The words of the scene that is going, whose things the guest may never have found.
    std::erase_if(scene_breakName, [](const auto& word) { return word.first != ScenesAnnounced(); });
}

void TransportObject::ClearScene() {
    ResetSceneCounters();
    treasureChestCollection.clear();
}

Routine TransportObject::OnWaitLoadSceneOver() {
    const auto isWaitingFor = [](Ref<TransportObject> object) { return object && !object->isLoadedScene; };
    // This device's own word that it has left the last scene reaches a guest's copy of its flag only after a round
    // trip, so the flags alone could say that both have loaded before this device has: its scene's interface, laid
    // out as the loading screen lifts, would then hide again the button that the end of the wait shows.
    while (LoadingScreen::loading || isWaitingFor(BattleServerManager::Server()) ||
           isWaitingFor(BattleServerManager::Client()))
        co_await NextFrame();
    Party::SetHurtBoxesActive(true);
    if (GameUI::Instance()) GameUI::Instance()->TurnBtnConfig(true);
}

void TransportObject::RequireSendersPlayer(int playerID) const {
    if (BattleServerManager::IsHost() && IsPartner() && playerID != PlayerIndex())
        throw WireError("it names a player that is not the sender's");
}

int TransportObject::ScenesAnnounced() {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    return manager ? static_cast<int>(manager->Floor()) : 0;
}

TransportObject& TransportObject::HostObject() {
    const Ref<TransportObject> host = BattleServerManager::Server();
    return host ? *host : throw WireError("the host's object does not exist yet");
}

TransportObject& TransportObject::OwnObject() {
    const Ref<TransportObject> self = BattleServerManager::Self();
    return self ? *self : throw WireError("this device's object does not exist yet");
}
