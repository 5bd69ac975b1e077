// Feeds any datagram to the older message layer's guest side, as its receive loop would, and polls what it kept.

#include "net/records.h"
#include "net/udp/udp_message_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UdpClient& client = UdpClient::Instance();
    client.ReceiveDatagram({reinterpret_cast<const char*>(data), size});
    DataInfo last;
    std::vector<DataInfo> all;
    const CMD_type kind = size > 0 ? static_cast<CMD_type>(data[0] % 49) : CMD_type::mes;
    client.GetCurrentData(kind, last, size % 2 == 0, true);
    client.GetCurrentData(kind, all, false, false);
    if (size % 7 == 0) client.Reset();
    return 0;
}
