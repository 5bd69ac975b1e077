/*
 * Runs a room's locked fight in waves, each a SurvivalRoom with its own order. A trigger activates
 * the first wave, which locks the gates and starts its factories; Update then watches the players
 * and the factories. A won wave hands its gates, walls and traps to the next, and the last one
 * unlocks them, while a lost fight resets all the waves. In a networked game the host sends a plan
 * of spawns and a word as each wave begins, and the guest's factories hold still until both have
 * come.
 */
#include "rooms/survival/survival_room.h"

#include <algorithm>

#include "core/directions.h"
#include "core/game_numbers.h"
#include "core/motion/fall.h"
#include "core/timers/timer_service.h"
#include "core/util/object_tools.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/hazards/hazard.h"
#include "rooms/survival/barriers.h"
#include "rooms/survival/enemy_factory.h"

const ::Template* SurvivalRoom::Template() { return ::Template::Find("Environment/SurvivalRoom"); }

NET_SENDS(TransportObject, AskSurvivalPlan, (Vec2 place, int order));
NET_SENDS(TransportObject, SetSpawnEnemyInfo, (const std::string& json));
NET_SENDS(TransportObject, SetSurvivalEnableNextRooms, (int roomIndex));
NET_SENDS(TransportObject, SetSurvivalWaveBegun, (Vec2 place, int order));
NET_SENDS(TransportObject, SyncGCIntVector, (IntVect3 position));

REGISTER_COMPONENT(SurvivalRoom);

// An empty name or tag, or a missing layer, matches anything, so an event with none of them set
// accepts every collider. The filters that are set must all match.
bool TriggerEvent::CheckCollision(const Collider* collider) const {
    return collider && (targetName.empty() || collider->Name() == targetName) &&
           (targetTag.empty() || collider->Tag() == targetTag) &&
           (!targetLayer || collider->Object().GetLayer() == *targetLayer);
}

void SurvivalRoom::Bind(Fields& f) {
    f("order", order)("spawnTreasureChest", spawnTreasureChest)("treasureChestLootID", treasureChestLootID);
}

void SurvivalRoom::Awake() {
    // Only the first wave gets these triggers; EnableNextRooms wakes the later ones.
    if (order == 0) triggerEvents = {{std::string(GameNumbers::allyFCStr), "Player"}, {"IgnoreFloorContact", "Player"}};
    hazardRoom = Get<HazardRoom>();
    checkpointTrans = Find("Checkpoint");
    if (BattleServerManager::IsNetworked()) {
        survivalRoomIndex = TransportObject::survivalRoomIndex++;
        Object().SetName(Format("survivalRoom{}", survivalRoomIndex));
    }
}

void SurvivalRoom::Start() {
    // Climbs from this object until an ancestor has a Room on itself or beneath it; roomScript
    // stays null if none has.
    for (SceneObject* above = &Object(); above && !roomScript; above = above->Parent())
        roomScript = above->GetInChildren<Room>();
    if (roomScript) {
        retractableWalls = roomScript->GetAllInChildren<RetractableWall>();
        survivalRooms = roomScript->GetAllInChildren<SurvivalRoom>();
        // The orders must run from 0 without a gap, since Update takes the wave whose order + 1
        // equals the number of waves as the last. With orders 0 and 2 in two waves, neither would
        // match, and the gates would stay shut.
        std::ranges::stable_sort(survivalRooms, {}, [](const Ref<SurvivalRoom>& wave) { return wave->order; });
        // A lone wave takes the factories of the whole room; where there are several waves, each
        // takes only those under its own object, so that none is started twice.
        enemyFactories = (survivalRooms.size() < 2 ? roomScript->Object() : Object()).GetAllInChildren<EnemyFactory>();
    }
    // A first wave without enemies counts as won from the start, so walking in locks nothing.
    if (enemyFactories.empty()) {
        // A later wave without enemies must still take its turn, or nobody would open the gates.
        if (order == 0 || !roomScript) triggered = roomCleared = true;
    } else if (BattleServerManager::IsHost()) {
        SendPlan();
    }
    if (!roomScript) return;
    constexpr const char* gateNames[] = {"NorthGate", "SouthGate", "EastGate", "WestGate"};
    for (size_t side = 0; side < gates.size(); ++side) {
        // Empty holders for now; InstantiateWalls fills them when the room first locks.
        gates[side] = SceneObject::Create(gateNames[side], &Object());
        gates[side]->SetPosition(roomScript->Position());
    }
}

// The host's draws hold for both devices.
void SurvivalRoom::SendPlan() {
    SendInfo drawn{survivalRoomIndex};
    for (const Ref<EnemyFactory>& factory : enemyFactories) {
        // The drawn time replaces the upper limit in spawnTimer, and planned keeps the factory
        // from drawing again. A limit of 5 may thus become 3.2, which the host waits and the guest
        // is told.
        if (factory->randomSpawnTimer)
            factory->spawnTimer = Random::Of(Purpose::People).Range(1.0f, factory->spawnTimer);
        factory->planned = true;
        drawn.enemyNames.push_back(factory->enemyTemplateKey);
        drawn.enemySpawnTimes.push_back(factory->spawnTimer);
    }
    drawn.place = Position();
    drawn.order = order;
    // Kept after sending, so that SentPlanAt can answer a guest that asks again.
    sentPlan = std::make_shared<const SendInfo>(std::move(drawn));
    if (const auto self = BattleServerManager::Self()) Net::SetSpawnEnemyInfo(self, sentPlan->ToJson());
}

std::optional<SurvivalRoom::SendInfo> SurvivalRoom::SentPlanAt(Vec2 place, int order) {
    for (const Ref<SurvivalRoom>& room : Scenes::FindComponents<SurvivalRoom>()) {
        if (room->sentPlan && room->IsPlanFor({.place = place, .order = order})) return *room->sentPlan;
    }
    return std::nullopt;
}

// Two devices build the same floor, so a room stands in one place on both, whatever number each has given it.
bool SurvivalRoom::IsPlanFor(const SendInfo& other) const {
    constexpr float samePlace = 0.5f;
    if (!other.place) return other.survivalRoomIndex == survivalRoomIndex;
    return other.order == order && Distance(*other.place, Position()) < samePlace;
}

void SurvivalRoom::TakeHostsPlan() {
    if (planTaken) return;
    std::vector<SendInfo>& plans = TransportObject::factoryInfos;
    const auto plan = std::ranges::find_if(plans, [this](const SendInfo& sent) { return IsPlanFor(sent); });
    if (plan == plans.end()) return;
    planTaken = true;
    // The two lists may differ in length; only entries that have both a name and a time are used.
    const size_t planned = std::min(plan->enemyNames.size(), plan->enemySpawnTimes.size());
    if (planned != plan->enemyNames.size() || planned != enemyFactories.size())
        Log::Info("{}: the host's plan for {} has {} spawners, this device {}", Time::Frame(), Name(),
                  plan->enemyNames.size(), enemyFactories.size());
    // The plan is what the host spawns. An exit room's escort grows with the share of the floor's enemies still
    // standing, which this device hears from the host a moment after it changes: a factory of this device's beyond
    // the plan would spawn copies that no enemy of the host's ever leads, to stand there and take blows for nothing.
    // One that waits for the plan has spawned nothing, and goes.
    if (planned > 0 && enemyFactories.size() > planned) {
        // The partition moves the waiting factories to the end and returns that part. With 5
        // factories and a plan for 3, those at index 3 and 4 go if they still wait; one that no
        // longer waits stays in the list. An empty plan removes none.
        const auto beyond = std::ranges::stable_partition(
            enemyFactories.begin() + planned, enemyFactories.end(),
            [](const Ref<EnemyFactory>& factory) { return !factory || !factory->awaitsHostPlan; });
        for (const Ref<EnemyFactory>& factory : beyond) factory->DestroyObject();
        enemyFactories.erase(beyond.begin(), beyond.end());
    }
    const size_t count = std::min(enemyFactories.size(), planned);
    for (size_t i = 0; i < count; ++i) {
        enemyFactories[i]->enemyTemplateKey = plan->enemyNames[i];
        enemyFactories[i]->spawnTimer = plan->enemySpawnTimes[i];
        enemyFactories[i]->planned = true;
    }
    // Factories without an entry are released too, or they would hold the wave up for good.
    for (const Ref<EnemyFactory>& factory : enemyFactories) factory->awaitsHostPlan = false;
    // Comes last, because plan points into this list until here.
    plans.erase(plan);
}

// A guest's room whose plan has not come, as when it came while this device was still changing scene and went with
// the old scene's records, would wait for good, its fight locked; the host sends it again as often as it is asked.
void SurvivalRoom::AskAgainForPlan() {
    const bool waits = triggered && std::ranges::any_of(enemyFactories, &EnemyFactory::awaitsHostPlan);
    // The countdown is the last test, so it runs only while a triggered room lacks its plan.
    // Unscaled time keeps it going when the game's clock is slowed or stopped.
    if (planTaken || !waits || (planAskDue -= Time::UnscaledDelta()) > 0) return;
    planAskDue = planAskInterval;
    Log::Info("{}: {} asks the host for its plan again", Time::Frame(), Name());
    if (const auto self = BattleServerManager::Self()) Net::AskSurvivalPlan(self, Position(), order);
}

// The guest's factories of a wave begin their clocks as the host's word that it has begun the wave comes, so that no
// copy comes before the host's enemy; begun on the guest first, they wait for it.
void SurvivalRoom::TakeHostsStart() {
    // The host's word may come before this device has triggered the wave; it then stays in the
    // list until the wave wakes.
    if (!triggered || roomCleared || std::ranges::none_of(enemyFactories, &EnemyFactory::awaitsWaveStart)) return;
    std::vector<std::pair<Vec2, int>>& begun = TransportObject::wavesBegun;
    const auto word = std::ranges::find_if(begun, [this](const std::pair<Vec2, int>& wave) {
        return IsPlanFor({.place = wave.first, .order = wave.second});
    });
    if (word == begun.end()) return;
    // Each word serves for one start, so a wave that is fought again after a reset waits for a new
    // one.
    begun.erase(word);
    for (const Ref<EnemyFactory>& factory : enemyFactories) factory->awaitsWaveStart = false;
}

void SurvivalRoom::FollowHost() {
    TakeHostsPlan();
    TakeHostsStart();
    AskAgainForPlan();
    const auto self = BattleServerManager::Self();
    if (!self || self->survivalRoomFreeId != survivalRoomIndex) return;
    // Clears the message once it is taken, so that the win is handled a single time.
    self->survivalRoomFreeId = -1;
    Log::Info("{}: the host has won {}", Time::Frame(), Name());
    // The host's win overrules this device's own count: copies that still stand are destroyed
    // before the gates open.
    for (const Ref<EnemyFactory>& factory : enemyFactories) factory->ClearedAll();
    if (!roomCleared) Disable(true);
}

void SurvivalRoom::Update() {
    if (BattleServerManager::IsClient()) FollowHost();
    if (!triggered || roomCleared) return;
    // The players are checked only at intervals, the factories in every frame. The check for a
    // lost fight comes first, so when both fall due in one frame, the loss wins.
    if (TimerService::Check(intervalStopwatchID)) {
        intervalStopwatchID = TimerService::Begin(checkPlayerStatusInterval);
        if (!CheckPlayers()) return ResetSurvivalRooms();
    }
    if (!CheckSpawners()) return;
    Log::Info("{}: {} is won, its last enemy down", Time::Frame(), Name());
    // Between waves the gates stay shut: Disable skips the unlocking for all but the last wave,
    // and only the last is reported to the guest.
    const bool isLast = order + 1 == std::ssize(survivalRooms);
    Disable(true, !isLast);
    if (const auto self = BattleServerManager::Self(); self && isLast && BattleServerManager::IsHost())
        Net::SetSurvivalEnableNextRooms(self, survivalRoomIndex);
    EnableNextRooms();
}

void SurvivalRoom::OnTriggerEnter(Collider& other) {
    const auto accepts = [&](const TriggerEvent& event) { return event.CheckCollision(&other); };
    if (triggered || std::ranges::none_of(triggerEvents, accepts)) return;
    // Null when what entered belongs to no player; the later uses check for that.
    targetPlayer = GetOnSelfOrParent<Player>(other.Object());
    Activate();
}

void SurvivalRoom::Activate(const Gates* heldGates, const Walls* wallScripts) {
    // The call may come before Start has run, and Start is what fills the factories, gates and
    // walls that are used below.
    EnsureStarted();
    if (std::exchange(triggered, true)) return;
    SocketSend();
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (self && BattleServerManager::IsHost() && !enemyFactories.empty())
        Net::SetSurvivalWaveBegun(self, Position(), order);
    for (const Ref<EnemyFactory>& factory : enemyFactories) {
        // Done before the factory starts, so that enemies already listed that have left the room
        // do not count towards this wave.
        ForgetStrays(*factory);
        factory->spawning = true;
        // Only a guest waits for the host's word; elsewhere the flag is false and the clock starts
        // with the next Update.
        factory->awaitsWaveStart = BattleServerManager::IsClient();
    }
    // A later wave takes over gates that are already up, in place of the holders that its own
    // Start made, so the wave that ends the fight opens the right ones.
    if (heldGates && wallScripts) {
        gates = *heldGates;
        retractableWalls = *wallScripts;
    } else {
        Lock();
    }
    if (hazardRoom) {
        hazardRoom->HazardTriggered(true);
        // The list already holds the earlier waves' traps, so the last wave can shut them all
        // down.
        hazardRoomList.push_back(hazardRoom);
    }
    if (order == 0) GatherPlayers();
}

void SurvivalRoom::SocketSend() const {
    const auto self = BattleServerManager::Self();
    // A wave woken by the one before it has no targetPlayer from a trigger, and then sends
    // nothing.
    if (self && targetPlayer) Net::SyncGCIntVector(self, IntVect3::From(targetPlayer->Position()));
}

// An enemy that has wandered into another room could keep this one locked.
void SurvivalRoom::ForgetStrays(EnemyFactory& factory) const {
    if (!Level::tileGrid) return;
    // Only an enemy whose tile is found and belongs to a room of another name is dropped. Null
    // references stay, since AllEnemiesCleared takes them as gone.
    std::erase_if(*factory.spawnedEnemies, [&](const Ref<Enemy>& enemy) {
        const auto tile = enemy ? Level::tileGrid->Find(enemy->lastTileRow, enemy->lastTileCol) : nullptr;
        return tile && tile->roomStub && tile->roomStub->name != roomScript->name;
    });
}

void SurvivalRoom::Lock() {
    InstantiateWalls();
    ToggleGates(true);
    for (const Ref<RetractableWall>& wall : retractableWalls) {
        if (!wall) continue;
        const MapDirections sides = wall->wallType;
        // A wall goes up only if the room may connect on all of its sides: one for north and east
        // stays down where only north and south are allowed. A wall with no side set passes the
        // test and is raised.
        if (sides == MapDirections::Everything || (sides & roomScript->AllowedConnections()) == sides) wall->Activate();
    }
}

// Each device brings in its own players, on both devices as the waker enters, and the partner's copy goes where its
// device reports: a flight of this device's was thrown back by those reports each frame.
void SurvivalRoom::GatherPlayers() const {
    const Vec2 checkpoint = checkpointTrans ? checkpointTrans->Position() : Vec2::Zero;
    for (Player* player : Roster::LivePlayers()) {
        if (checkpointTrans) player->lastCheckpoint = player->fall->preFallPos = checkpoint;
        // The player who woke the room stays put, and the others are brought to that position.
        if (targetPlayer && targetPlayer != player && player->IsLocal())
            player->RequestTeleportMoveToLocation(targetPlayer->Position(), true);
    }
    Player::OnSurvivalRoomEnter(checkpoint);
    Sounds::PlayAudio("RoomLock");
}

// With no players in the list, all_of is true and the fight counts as lost.
bool SurvivalRoom::CheckPlayers() { return !std::ranges::all_of(Roster::LivePlayers(), &Player::IsDead); }

// True for a wave without factories, so a triggered empty wave is won at its next Update and
// passes the turn on.
bool SurvivalRoom::CheckSpawners() const {
    return std::ranges::all_of(enemyFactories,
                               [](const Ref<EnemyFactory>& factory) { return factory->AllEnemiesCleared(); });
}

void SurvivalRoom::EnableNextRooms() {
    for (const Ref<SurvivalRoom>& wave : survivalRooms) {
        if (wave->order != order + 1) continue;
        // Must come before Activate, which adds the next wave's own traps to this list.
        wave->hazardRoomList = hazardRoomList;
        wave->Activate(&gates, &retractableWalls);
    }
}

void SurvivalRoom::Disable(bool roomStatus, bool skipGateLogic) {
    roomCleared = roomStatus;
    if (!skipGateLogic) Unlock(roomStatus);
    // The chest belongs to the wave that carries the flag and appears when that wave is won, even
    // if others follow. Clearing the flag keeps it to one, and with no player alive none is made.
    if (!spawnTreasureChest || !roomCleared || Roster::GetAlivePlayerCount() == 0) return;
    spawnTreasureChest = false;
    TreasureChest::Spawn(treasureChestLootID, Position(), Object().Parent())->preventElemental = true;
}

void SurvivalRoom::Unlock(bool won) {
    for (const Ref<RetractableWall>& wall : retractableWalls) {
        // A wall that was destroyed when it was lowered leaves a null reference here.
        if (wall) wall->Disable();
    }
    ToggleGates(false);
    if (won) {
        StartRoutine(PlayWinFX());
        onSurvivalRoomClearEventHandlers();
    } else {
        Sounds::PlayAudio("Rumble");
    }
    // Traps are shut down after a loss as well as after a win.
    for (const Ref<HazardRoom>& traps : hazardRoomList) {
        if (traps) traps->ForceShutdown();
    }
}

Routine SurvivalRoom::PlayWinFX() {
    co_await GameNumbers::waitForHalf;
    Sounds::PlayAudio("RoomVictoryUnlock");
}

void SurvivalRoom::ResetSurvivalRooms() {
    Log::Info(" ResetSurvivalRooms ");
    for (const Ref<SurvivalRoom>& wave : survivalRooms) {
        // Only the wave in progress unlocks, since it holds the gates, the walls and the traps
        // gathered so far. The others merely lose their cleared mark.
        wave->Disable(false, wave != this);
        // Together with the reset factories, this lets the first wave's trigger start the whole
        // fight again.
        wave->triggered = false;
        for (const Ref<EnemyFactory>& factory : wave->enemyFactories) factory->ResetFactory();
    }
}
