#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/net/envelopes.h"
#include "engine/net/net_message.h"
#include "gtest/gtest.h"

namespace {

// Each seed of the network fuzzers is one message as a device of an earlier build sent it, named after the message.
// Renaming a message or its class in the code must keep the id that the wire knows it by.
TEST(WireIds, EveryFuzzSeedStillNamesItsMessage) {
    int seeds = 0;
    for (const char* folder : {"net_host", "net_guest"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FUZZ_SEEDS) / folder)) {
            const std::string file = entry.path().filename().string();
            const bool command = file.starts_with("command_");
            if (!command && !file.starts_with("call_")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            // A framed packet's first byte is odd; then the envelope's kind, the object, the behaviour and the id.
            ASSERT_GE(bytes.size(), 11u) << file;
            ASSERT_EQ(bytes[0] % 2, 1) << file;
            ASSERT_EQ(bytes[1], NetEnvelope::Message::kind) << file;
            const uint32_t id = bytes[7] | bytes[8] << 8 | bytes[9] << 16 | static_cast<uint32_t>(bytes[10]) << 24;
            const NetMessage* message = NetMessage::Find(id);
            if (!message) {
                ADD_FAILURE() << file << " holds an id that no message has";
                continue;
            }
            EXPECT_EQ(message->kind, command ? NetMessage::Kind::Command : NetMessage::Kind::RemoteCall) << file;
            EXPECT_TRUE(message->name.ends_with("." + file.substr(file.find('_') + 1)))
                << file << ": " << message->name;
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
