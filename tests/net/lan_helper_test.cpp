#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/transport.h"
#include "net/lan_helper.h"

namespace {

// Kept on this machine, on a port that nothing else holds.
class LANHelperTest : public testing::Test {
protected:
    LANHelperTest() {
        LANHelper::broadcastAddress = "127.0.0.1";
        LANHelper::port = DatagramSocket::Open(0)->Port();
    }
    ~LANHelperTest() override {
        LANHelper::StopServer();
        LANHelper::broadcastAddress = broadcastAddress;
        LANHelper::port = port;
    }

    void Listen() {
        LANHelper::StartFindHost([this](const std::string& text) {
            const std::scoped_lock lock(mutex);
            heard.push_back(text);
        });
    }
    // Waits up to three seconds for that many texts.
    std::vector<std::string> Heard(size_t count) {
        const auto givesUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (;;) {
            {
                const std::scoped_lock lock(mutex);
                if (heard.size() >= count || std::chrono::steady_clock::now() > givesUpAt) return heard;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::mutex mutex;
    std::vector<std::string> heard;
    // What the game broadcasts on, given back after the test.
    const std::string broadcastAddress = LANHelper::broadcastAddress;
    const int port = LANHelper::port;
};

// "text&sent|heard", the two clocks in 100 ns since 1970.
void ExpectAnnouncement(const std::string& text, const std::string& message) {
    const size_t amp = text.rfind('&'), bar = text.rfind('|');
    ASSERT_NE(amp, std::string::npos) << text;
    ASSERT_NE(bar, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, amp), message);
    const long long sent = std::stoll(text.substr(amp + 1, bar - amp - 1));
    const long long got = std::stoll(text.substr(bar + 1));
    // Both after 2020, and the hearing no earlier than the sending.
    EXPECT_GT(sent, 15778368000000000LL) << text;
    EXPECT_GE(got, sent) << text;
}

TEST_F(LANHelperTest, AnnouncesEachSecondInUtf16AndANewStartReplacesTheOldMessage) {
    Listen();
    EXPECT_TRUE(LANHelper::WhenFindingHost());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    LANHelper::StartBroadcast("Room of Åsa 🔥");
    EXPECT_TRUE(LANHelper::WhenBroadcasting());
    const std::vector<std::string> first = Heard(2);
    ASSERT_EQ(first.size(), 2u) << "one at once and one a second later";
    for (const std::string& text : first) ExpectAnnouncement(text, "Room of Åsa 🔥");

    LANHelper::StartBroadcast("second");
    const std::vector<std::string> after = Heard(3);
    ASSERT_EQ(after.size(), 3u);
    ExpectAnnouncement(after[2], "second");
}

TEST_F(LANHelperTest, StoppingEndsBothAndNothingIsHeardAfter) {
    Listen();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    LANHelper::StartBroadcast("room");
    ASSERT_EQ(Heard(1).size(), 1u);

    LANHelper::StopServer();
    EXPECT_FALSE(LANHelper::WhenBroadcasting());
    EXPECT_FALSE(LANHelper::WhenFindingHost());
    const size_t count = Heard(0).size();
    // Another second would have brought an announcement, and a plain datagram to the port goes unheard too.
    DatagramSocket::Open(0)->Send({"127.0.0.1", LANHelper::port, std::string("x\0", 2)});
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(Heard(0).size(), count);
}

}  // namespace
