// Plays a guest whose every message is well addressed: each input names one of the game's messages, to the guest's own
// synchronisation object, on the host's floor, and its bytes are the arguments. The host must apply all of it without a
// crash, a hang or a large allocation, keep the party's purse within its bounds, and load no scene that the game does
// not have. Where net_host_fuzzer's mutations hardly ever find a message's id, this one reaches every body, on the
// first floor with both players.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "engine/base/ref.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/flow/scene_names.h"
#include "net/battle_server_manager.h"
#include "net_fuzz_game.h"
#include "player/player.h"
#include "relics/wallet.h"

namespace {

Ref<BattleServerManager> host;

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

bool InBounds(const Wallet* wallet) {
    return !wallet || (wallet->balance >= 0 && wallet->balance <= wallet->maxBalance);
}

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
    FuzzedDataProvider in(data, size);
    const std::vector<const NetMessage*> messages = NetMessage::All();
    const NetMessage& message = *messages[in.ConsumeIntegralInRange<size_t>(0, messages.size() - 1)];

    NetWriter sent = NetEnvelope::Write<NetEnvelope::Message>(net_fuzz::guestsObject, uint8_t{0}, message.id);
    if (message.rules & NetOfFloor) sent(in.ConsumeBool() ? host->Floor() : in.ConsumeIntegral<uint32_t>());
    sent.Append(in.ConsumeRemainingBytesAsString());
    host->ReceivePacket(net_fuzz::Framed(sent.Bytes()));
    Engine::RunFrame();

    Require(InBounds(Player::goldWallet.get()) && InBounds(Player::platWallet.get()), "the purse is out of bounds");
    if (!SceneNames::IsKnown(Scenes::Active())) std::abort();
    return 0;
}
