// Plays a guest that sends the host any packet once it is let in: commands of its own object and of others, spawns
// that only the host may make, and malformed bytes. The host must take all of it without a crash, a hang or a large
// allocation, and load no scene that the game does not have.

#include "engine/base/ref.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_message.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/flow/scene_names.h"
#include "net/battle_server_manager.h"
#include "net_fuzz_game.h"

namespace {

Ref<BattleServerManager> host;

void LetGuestIn() {
    // A hello of this build, with no password.
    host->ReceivePacket(net_fuzz::Framed(
        NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(), std::string()).Bytes()));
    Engine::RunFrame();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host = net_fuzz::BootWithManager();
    if (!host->StartHost()) std::abort();
    LetGuestIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!host->IsServerActive() && !host->StartHost()) std::abort();
    if (!host->HasGuest()) LetGuestIn();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    host->ReceivePacket(size > 0 && data[0] % 2 ? net_fuzz::Framed(bytes.substr(1)) : std::string(bytes));
    Engine::RunFrame();
    if (!SceneNames::IsKnown(Scenes::Active())) std::abort();
    return 0;
}
