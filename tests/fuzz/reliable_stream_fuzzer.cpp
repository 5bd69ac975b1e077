// Hands a link's stream any datagrams from its peer, between flushes, as a device does: it must take them without a
// crash, a hang or a large allocation, and deliver only whole messages no longer than it allows.

#include <algorithm>
#include <cstdlib>

#include "engine/net/reliable_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t largestMessage = 4096;
    ReliableStream stream(largestMessage);
    // Pieces of its own out, for acknowledgements to name.
    stream.Send(std::string(5000, 'x'));
    ReliableStream::Millis now = 0;
    stream.Flush(now, [](std::string_view) {});
    // Each datagram is a byte of length in eights, then its bytes.
    for (std::string_view rest(reinterpret_cast<const char*>(data), size); !rest.empty();) {
        const size_t length = std::min<size_t>(static_cast<uint8_t>(rest[0]) * size_t{8}, rest.size() - 1);
        stream.Take(rest.substr(1, length), now);
        rest.remove_prefix(1 + length);
        now += 7;
        stream.Flush(now, [](std::string_view) {});
        while (std::optional<std::string> message = stream.Deliver()) {
            if (message->size() > largestMessage) std::abort();
        }
    }
    return 0;
}
