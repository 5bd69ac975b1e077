// Plays a host that sends the guest any packet: spawns, variables, remote calls. The guest must take all of it without
// a crash, a hang or a large allocation, and load no scene that the game does not have.
//
// Before the first input the guest follows a host through a live run, from a stream of what a real host sent its
// guest (host_streams/), so that the inputs meet the players, the enemies and the floor's stands, not an empty home.
// QUORVANE_FUZZ_STREAM names another stream, and QUORVANE_FUZZ_UNTIL the frame of it to stop at. Where the inputs take
// the guest out of the game, it follows the stream again.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/flow/scene_names.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/rooms/room_parts.h"
#include "net_fuzz_game.h"

namespace {

Ref<BattleServerManager> guest;
// A real listener keeps the guest's connection alive; what it sends is ignored.
std::unique_ptr<Transport> host;

// What the host sent, each packet with the frame of the stream that it came in.
struct StreamPacket {
    uint32_t frame = 0;
    std::string bytes;
};
std::vector<StreamPacket> stream;
// The spawns of the players' synchronisation objects, as the stream first has them.
std::map<uint32_t, std::string> playersObjects;

std::vector<StreamPacket> ReadStream() {
    const char* named = std::getenv("QUORVANE_FUZZ_STREAM");
    const std::string path = named ? named : FUZZ_HOST_STREAMS "/guest_floor.stream";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "the host's stream %s cannot be read\n", path.c_str());
        std::abort();
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const char* until = std::getenv("QUORVANE_FUZZ_UNTIL");
    const uint64_t last = until ? std::strtoull(until, nullptr, 10) : UINT64_MAX;
    std::vector<StreamPacket> packets;
    for (NetReader reader(bytes); !reader.AtEnd();) {
        const auto [frame, size] = std::tuple{reader.Read<uint32_t>(), reader.Read<uint32_t>()};
        if (frame > last) break;
        packets.push_back({frame, std::string(reader.Take(size))});
        for (NetReader envelopes(packets.back().bytes); !envelopes.AtEnd();) {
            const std::string_view envelope = envelopes.Take(envelopes.Read<NetEnvelope::Length>());
            NetReader address(envelope);
            const auto [kind, object] = NetEnvelope::ReadAddress(address);
            if (kind == NetEnvelope::Spawn::kind && object <= net_fuzz::guestsObject)
                playersObjects.try_emplace(object, envelope);
        }
    }
    return packets;
}

// What the guest's room screen does once the host's saved game has come: it leads the guest home.
void StartGame() {
    RoomScreens::PrepareCoopStart();
    Roster::coopOn = true;
    LoadLevel("PlayerRoom");
}

void Drain() {
    while (host->Poll()) {
    }
}

// Joins the listener and takes in the host's stream, frame by frame as the guest took it in.
void FollowStream() {
    if (!host) host = Transport::Listen(0, 60000);
    guest->port = host->Port();
    guest->StartClient();
    uint32_t frame = 0;
    for (const StreamPacket& packet : stream) {
        for (; frame < packet.frame; ++frame) {
            Engine::RunFrame();
            Drain();
        }
        guest->ReceivePacket(packet.bytes);
        if (const Ref<TransportObject> self = BattleServerManager::Self()) self->willGameStart.Add(&StartGame);
    }
    Engine::RunFrame();
    Drain();
}

// Whether the guest still plays beside the host: connected, with both players' objects. An input that despawned one is
// followed by its spawn again, which is much quicker than following the whole stream anew.
bool Following() {
    const auto both = [] { return BattleServerManager::Server() && BattleServerManager::Client(); };
    if (!guest->IsClientConnected()) return false;
    if (both()) return true;
    for (const auto& [object, spawn] : playersObjects) {
        if (!guest->FindObject(object)) guest->ReceivePacket(net_fuzz::Framed(spawn));
    }
    Engine::RunFrame();
    Drain();
    return both();
}

// The mutations would hardly find the id of an object that lives: a message or a state for no object goes to one that
// does, which has a behaviour of the message's class.
void ToALiveObject(std::string& envelope) {
    using namespace net_fuzz;
    const uint8_t kind = envelope.empty() ? 0 : static_cast<uint8_t>(envelope[0]);
    if (envelope.size() < idAt || (kind != NetEnvelope::Message::kind && kind != NetEnvelope::State::kind)) return;
    const uint32_t named = FieldAt(envelope, objectAt);
    if (guest->FindObject(named)) return;
    const NetMessage* message = kind == NetEnvelope::Message::kind && envelope.size() >= floorAt
                                    ? NetMessage::Find(FieldAt(envelope, idAt))
                                    : nullptr;
    const std::string_view owner = message ? message->name.substr(0, message->name.find('.')) : "";
    std::vector<std::pair<uint32_t, uint8_t>> takers;
    for (const Ref<NetObject>& object : Scenes::FindComponents<NetObject>()) {
        for (uint8_t index = 0; const Ref<NetBehaviour> behaviour = object->Behaviour(index); ++index) {
            if (owner.empty() || behaviour->ClassName() == owner) takers.emplace_back(object->NetId(), index);
        }
    }
    if (takers.empty()) return;
    const auto [object, index] = takers[named % takers.size()];
    SetFieldAt(envelope, objectAt, object);
    envelope[behaviourAt] = static_cast<char>(index);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    guest = net_fuzz::BootWithManager();
    stream = ReadStream();
    FollowStream();
    std::fprintf(stderr, "the guest follows the host in %s on floor %u, with %zu players and %zu enemies' copies\n",
                 Scenes::Active().c_str(), guest->Floor(), Roster::LivePlayers().size(),
                 Scenes::FindComponents<NetEnemyController>().size());
    // A stream of messages that this build no longer knows would leave the guest at home, where little is reached.
    if (!Following() || Roster::LivePlayers().size() != 2) {
        std::fprintf(stderr, "the host's stream no longer leads the guest into a run: record it again\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Following()) {
        static int again = 0;
        std::fprintf(stderr, "the guest lost the host: it follows the stream anew, time %d\n", ++again);
        guest->StopClient();
        FollowStream();
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Odd inputs are one message, which the mutations find easier to shape; one whose second bit is clear goes to an
    // object that lives, on the guest's floor.
    if (size > 0 && data[0] % 2) {
        std::string envelope(bytes.substr(1));
        if (!(data[0] & 2)) {
            ToALiveObject(envelope);
            net_fuzz::SendOnFloor(envelope, guest->Floor());
        }
        guest->ReceivePacket(net_fuzz::Framed(envelope));
    } else {
        guest->ReceivePacket(bytes);
    }
    Engine::RunFrame();
    Drain();
    if (!SceneNames::IsKnown(Scenes::Active())) std::abort();
    return 0;
}
