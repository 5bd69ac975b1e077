#pragma once

// The real game, booted once for a fuzzer that plays the other device.

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/platform/platform.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/game_controller.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "net/rooms/room_parts.h"

NET_SENDS(TransportObject, SpawnPlayer, (bool isHost));
NET_SENDS(TransportObject, SetLoadedState, (bool loaded));
NET_SENDS(TransportObject, SetMapCreatedState, ());
NET_SENDS(TransportObject, SendChangeScene, (const DataInfo& change));

namespace net_fuzz {

inline void Boot() {
    Log::SetThreshold(Log::Level::Error);
    if (const auto missing = Assets::MountAll()) {
        std::fprintf(stderr, "the archive %s is missing; bake first\n", missing->c_str());
        std::abort();
    }
    std::string folder = std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    Platform::SetPersistentDataPath(folder);
    Instantiate("GameController");
    GameDataManager::gameData.tutorialCleared = true;
    LoadLevel("DevHub");
    for (int frame = 0; frame < 600 && IsChangingScene(); ++frame) Engine::RunFrame();
}

inline Ref<BattleServerManager> BootWithManager() {
    if (!GameController::Instance()) Boot();
    const Ref<BattleServerManager> manager = Instantiate<BattleServerManager>("Network/SocketManager");
    // Nothing may leave this machine.
    manager->port = 0;
    manager->networkAddress = "127.0.0.1";
    manager->networkDiscovery->port = 0;
    manager->networkDiscovery->broadcastAddress = "127.0.0.1";
    return manager;
}

// The fields of a message's envelope (NetEnvelope::Message): its object, behaviour, id and, for one of a floor, the
// floor that it was sent on.
constexpr size_t objectAt = 1, behaviourAt = 5, idAt = 6, floorAt = 10;

inline uint32_t FieldAt(std::string_view envelope, size_t at) {
    return NetReader(envelope.substr(at, 4)).Read<uint32_t>();
}
inline void SetFieldAt(std::string& envelope, size_t at, uint32_t value) {
    envelope.replace(at, 4, NetWriter()(value).Bytes());
}

// The mutations would hardly find the count of the receiver's floors: a message of a floor goes on that floor.
inline void SendOnFloor(std::string& envelope, uint32_t floor) {
    if (envelope.size() < floorAt + 4 || static_cast<uint8_t>(envelope[0]) != NetEnvelope::Message::kind) return;
    const NetMessage* message = NetMessage::Find(FieldAt(envelope, idAt));
    if (message && message->rules & NetOfFloor) SetFieldAt(envelope, floorAt, floor);
}

// One message inside a packet, after its 32-bit length.
inline std::string Framed(std::string_view message) {
    NetWriter packet;
    packet(static_cast<uint32_t>(message.size())).Append(message);
    return packet.Bytes();
}

// What the host gives the guest: its synchronisation object, which is the only one whose commands the host takes.
constexpr uint32_t guestsObject = 2;

// A hello of this build, with no password.
inline void LetGuestIn(NetManager& host) {
    host.ReceivePacket(
        Framed(NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(), std::string()).Bytes()));
    Engine::RunFrame();
}

// A message of the guest's to its own object, as it sends one.
inline void FromGuest(NetManager& host, const NetMessage& message, const NetWriter& arguments = {}) {
    NetWriter sent = NetEnvelope::Write<NetEnvelope::Message>(guestsObject, uint8_t{0}, message.id);
    if (message.rules & NetOfFloor) sent(host.Floor());
    sent.Append(arguments.Bytes());
    host.ReceivePacket(Framed(sent.Bytes()));
}

// Takes a host and its guest onto the first floor, as the room screens, the character screen and the way out of home
// would, with the guest's word where it gives one: the inputs then meet the floor's enemies, stands and pickups.
inline void GoOntoTheFirstFloor(NetManager& host) {
    const auto runFrames = [](int count) {
        for (int frame = 0; frame < count; ++frame) Engine::RunFrame();
    };
    RoomScreens::PrepareCoopStart();
    Roster::coopOn = true;
    LoadLevel("PlayerRoom");
    runFrames(600);
    Net::SpawnPlayer(BattleServerManager::Self(), true);
    FromGuest(host, Net::SpawnPlayerMessage({}), NetWriter()(false));
    runFrames(60);
    DataInfo change;
    change.info = "Fire";
    Net::SendChangeScene(BattleServerManager::Self(), change);
    for (int frame = 0; frame < 1200 && (Scenes::Active() != "Fire" || IsChangingScene()); ++frame) Engine::RunFrame();
    FromGuest(host, Net::SetLoadedStateMessage({}), NetWriter()(true));
    FromGuest(host, Net::SetMapCreatedStateMessage({}));
    runFrames(120);
    std::fprintf(stderr, "the host plays in %s on floor %u, with %zu players and %zu enemies\n",
                 Scenes::Active().c_str(), host.Floor(), Roster::LivePlayers().size(),
                 Scenes::FindComponents<NetEnemyController>().size());
}

}  // namespace net_fuzz
