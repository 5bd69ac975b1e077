// Feeds any bytes to the room link's frame reader, cut into reads where the input says, as a connection would bring
// them.

#include "net/tcp/tcp_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TcpFrames::Reader reader;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = size > 0 ? data[0] % 17 + 1 : 1;
    while (!bytes.empty()) {
        const std::string_view read = bytes.substr(0, cut);
        reader.Feed(read);
        if (reader.Broken()) break;
        if (reader.Pending() > TcpFrames::LargestFrame + 4) std::abort();
        bytes.remove_prefix(read.size());
    }
    TcpFrames::Split({reinterpret_cast<const char*>(data), size});
    return 0;
}
