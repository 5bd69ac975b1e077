// Plays a guest that sends the host any packet once it is let in: commands of its own object and of others, spawns
// that only the host may make, and malformed bytes. The host must take all of it without a crash, a hang or a large
// allocation, and load no scene that the game does not have.
//
// Before the first input both players go onto the first floor, so that the inputs meet its enemies, stands and pickups,
// not an empty home.

#include "engine/base/ref.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/flow/scene_names.h"
#include "net/battle_server_manager.h"
#include "net_fuzz_game.h"

namespace {

Ref<BattleServerManager> host;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host = net_fuzz::BootWithManager();
    if (!host->StartHost()) std::abort();
    net_fuzz::LetGuestIn(*host);
    net_fuzz::GoOntoTheFirstFloor(*host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!host->IsServerActive() && !host->StartHost()) std::abort();
    if (!host->HasGuest()) net_fuzz::LetGuestIn(*host);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Odd inputs are one message, which the mutations find easier to shape; one whose second bit is clear goes on the
    // host's floor.
    if (size > 0 && data[0] % 2) {
        std::string envelope(bytes.substr(1));
        if (!(data[0] & 2)) net_fuzz::SendOnFloor(envelope, host->Floor());
        host->ReceivePacket(net_fuzz::Framed(envelope));
    } else {
        host->ReceivePacket(bytes);
    }
    Engine::RunFrame();
    if (!SceneNames::IsKnown(Scenes::Active())) std::abort();
    return 0;
}
