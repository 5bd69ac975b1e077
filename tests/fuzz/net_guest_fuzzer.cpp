// Plays a host that sends the guest any packet: spawns, variables, remote calls. The guest must take all of it without
// a crash, a hang or a large allocation, and load no scene that the game does not have.

#include "engine/base/ref.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/flow/scene_names.h"
#include "net/battle_server_manager.h"
#include "net_fuzz_game.h"

namespace {

Ref<BattleServerManager> guest;
// A real listener keeps the guest's connection alive; what it sends is ignored.
std::unique_ptr<Transport> host;

void Join() {
    if (!host) host = Transport::Listen(0, 60000);
    guest->port = host->Port();
    guest->StartClient();
    guest->ReceivePacket(net_fuzz::Framed(NetWriter()(uint8_t{1}, uint32_t{0}).Bytes()));  // welcome
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    guest = net_fuzz::BootWithManager();
    Join();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!guest->IsClientConnected()) Join();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Odd inputs are one message, which the mutations find easier to shape.
    guest->ReceivePacket(size > 0 && data[0] % 2 ? net_fuzz::Framed(bytes.substr(1)) : std::string(bytes));
    Engine::RunFrame();
    while (host->Poll()) {
    }
    if (!SceneNames::IsKnown(Scenes::Active())) std::abort();
    return 0;
}
