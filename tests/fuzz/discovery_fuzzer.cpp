// Feeds any datagram to a device that advertises a room and to one that is looking for rooms, with or without the
// game's handshake in front.

#include "engine/base/ref.h"
#include "engine/net/wire.h"
#include "engine/scene/frame.h"
#include "net/battle_server_manager.h"
#include "net/room_discovery.h"
#include "net_fuzz_game.h"

namespace {

Ref<DiscoveryHelper> advertiser, searcher;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    advertiser = net_fuzz::BootWithManager()->networkDiscovery;
    advertiser->response = {.roomId = 7, .name = "PLAYER", .hasPassword = true, .password = "abcd"};
    if (!advertiser->AdvertiseServer()) std::abort();
    searcher = net_fuzz::BootWithManager()->networkDiscovery;
    searcher->port = advertiser->BoundPort();
    searcher->StartDiscovery();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] % 2) bytes = NetWriter()(advertiser->handshake).Bytes() + bytes.substr(1);
    // Port 9 discards whatever is answered.
    advertiser->ReceiveDatagram({"127.0.0.1", 9, bytes});
    searcher->ReceiveDatagram({"127.0.0.1", 9, bytes});
    Engine::RunFrame();
    return 0;
}
