// Plays a device that connects to a host whose room has a password, and sends any packet as its first: the hello that
// asks to be let in, and whatever follows it in that packet. Each input meets a host of its own, so that no wait for
// earlier wrong passwords holds its answer back. The host must take all of it without a crash, a hang or a large
// allocation, and let a device in only where its packet begins with a hello of this build that gives the password.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/ref.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "net/battle_server_manager.h"
#include "net_fuzz_game.h"

namespace {

constexpr std::string_view password = "k3y!";

// Whether the packet begins with a hello that the host should answer by letting the device in.
bool OpensTheRoom(std::string_view packet) {
    try {
        NetReader reader(packet);
        NetReader hello(reader.Take(reader.Read<NetEnvelope::Length>()));
        if (std::get<0>(NetEnvelope::ReadAddress(hello)) != NetEnvelope::Hello::kind) return false;
        const auto [version, credentials] = NetEnvelope::Read<NetEnvelope::Hello>(hello);
        return version == NetMessage::ProtocolVersion() && credentials == password;
    } catch (const WireError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string packet(reinterpret_cast<const char*>(data), size);
    // The mutations would hardly find this build's version: odd inputs are its hello, whose credentials are what comes
    // before the first line's end, and the rest follows it in the packet.
    if (size > 0 && data[0] % 2) {
        const std::string_view rest = std::string_view(packet).substr(1);
        const size_t end = std::min(rest.find('\n'), rest.size());
        packet = net_fuzz::Framed(NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(),
                                                                         std::string(rest.substr(0, end)))
                                      .Bytes()) +
                 std::string(rest.substr(std::min(end + 1, rest.size())));
    }
    const Ref<BattleServerManager> host = net_fuzz::BootWithManager();
    host->password = std::string(password);
    if (!host->StartHost()) std::abort();
    host->ReceivePacket(packet);
    Engine::RunFrame();
    if (host->HasGuest() != OpensTheRoom(packet)) {
        std::fprintf(stderr, host->HasGuest()
                                 ? "broken: a device was let in without the room's password\n"
                                 : "broken: a device with this build's hello and the password was turned away\n");
        std::abort();
    }
    host->StopHost();
    host->Object().Destroy();
    Engine::RunFrame();
    return 0;
}
