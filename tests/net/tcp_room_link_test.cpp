/*
 * Tests the TCP room link from the bottom up: first the frame reader on plain byte strings, then
 * the latency rule on made-up times, then SocketTcpManager over real loopback sockets. The socket
 * tests let the system pick the port, read it back from the host, and poll for each result, since
 * bytes arrive in real time while frames advance game time. Commands that arrive wait in order
 * until a lookup takes them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "net/records.h"
#include "net/tcp/socket_tcp_manager.h"
#include "net/tcp/stream_socket.h"
#include "net/tcp/tcp_frames.h"
#include "net/udp/udp_socket.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

using namespace std::chrono_literals;

// Polls up to 300 times with 10 ms between tries, so about 3 s at most, and checks once more after
// the last sleep. The condition may run many times, so one that takes a record must stop at its
// first success.
template <typename Done>
bool Eventually(Done done) {
    for (int tries = 0; tries < 300; ++tries) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

// Gives the four bytes that stand before a frame's content, lowest byte first: 9 becomes 09 00 00
// 00. The shift binds tighter than the mask, so each pass keeps one byte.
std::string LengthOf(uint32_t length) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(length >> (8 * i) & 0xFF));
    return bytes;
}

}  // namespace

TEST(TcpRoomLinkTest, FramesGiveEachMessageOnceHoweverTheyArriveAndCutContentAtItsMarks) {
    const std::string first = TcpFrames::Encode(CMD_type::ready, "a|b");
    const std::string second = TcpFrames::Encode(CMD_type::room, "x10x01heart|y");
    // Both lengths count the text exactly: "nonsense|" is 9 bytes and "15|go!!" is 7. The first
    // names no command and gives no message, yet its length still lets the reader find the frame
    // after it.
    const std::string third = LengthOf(9) + "nonsense|" + LengthOf(7) + "15|go!!";
    // Three marks are at work: "a|b" is cut to "a", and the x10x01 inside the second content ends
    // "x" and starts a further command, heart with "y".
    const std::vector<TcpMessage> expected{
        {CMD_type::ready, "a"}, {CMD_type::room, "x"}, {CMD_type::heart, "y"}, {CMD_type::ready, "go!!"}};

    TcpFrames::Reader whole;
    EXPECT_EQ(whole.Feed(first + second + third), expected) << "several frames in one read";
    EXPECT_EQ(whole.Pending(), 0u);

    TcpFrames::Reader split;
    std::vector<TcpMessage> gathered;
    // Feeding single bytes breaks every length and every content at each possible place, so the
    // reader has to keep what is incomplete between calls.
    for (const char byte : first + second + third) {
        const std::vector<TcpMessage> messages = split.Feed(std::string(1, byte));
        gathered.insert(gathered.end(), messages.begin(), messages.end());
    }
    EXPECT_EQ(gathered, expected) << "frames spread over reads of a byte each";

    TcpFrames::Reader flooded;
    // Only one byte follows the oversized length, so the frame is refused on its length alone,
    // without waiting for the content. The valid frame behind it is lost too, hence one message
    // and not two.
    EXPECT_EQ(flooded.Feed(first + LengthOf(TcpFrames::LargestFrame + 1) + "x" + second).size(), 1u)
        << "what came before an oversized frame is kept";
    EXPECT_TRUE(flooded.Broken()) << "an oversized frame ends the link";
    EXPECT_EQ(flooded.Pending(), 0u);
    EXPECT_TRUE(flooded.Feed(second).empty());
}

TEST(TcpRoomLinkTest, HeartbeatLatencyIsToldFromTheSecondsOfTheMinute) {
    using Clock = SocketTcpManager::Clock;
    // Times count from the clock's epoch, so at(60, 100) falls in second 0 of the next minute.
    const auto at = [](int second, int ms) { return Clock::time_point(std::chrono::milliseconds(second * 1000 + ms)); };
    struct Case {
        Clock::time_point sent, now;
        std::optional<int> latency;
    };
    // From 10.900 to 11.100 is 200 ms. From 59.900 to 60.100 is just as long, but the second of
    // the minute falls from 59 to 0, so there is no latency to tell; equal or backward times give
    // none either.
    for (const auto& [sent, now, latency] : {
             Case{at(10, 100), at(10, 350), 250},
             Case{at(10, 900), at(11, 100), 200},
             Case{at(59, 900), at(60, 100), std::nullopt},  // across a minute
             Case{at(10, 100), at(10, 100), std::nullopt},
             Case{at(10, 500), at(9, 0), std::nullopt},
         })
        EXPECT_EQ(SocketTcpManager::HeartLatency(sent, now), latency);
}

using TcpRoomLinkGameTest = GameTest;

TEST_F(TcpRoomLinkGameTest, OnLoopbackAHostTakesOneGuestAndTheyTalkAndBeat) {
    EnterScene();
    const Ref<SocketTcpManager> host = SceneObject::Create("TcpHost")->Add<SocketTcpManager>();
    const Ref<SocketTcpManager> guest = SceneObject::Create("TcpGuest")->Add<SocketTcpManager>();
    RunFrames(1);
    EXPECT_EQ(SocketTcpManager::Instance(), host) << "the first one is the link";
    EXPECT_EQ(host->Role(), Player_type::none);
    host->TcpPort = 0;
    host->UdpPort = 0;
    host->HostAt("127.0.0.1");
    ASSERT_NE(host->ListeningPort(), 0) << host->CurrentMes();
    // The guest can learn the port only after HostAt has bound it, as 0 was asked for.
    guest->TcpPort = host->ListeningPort();
    guest->IfSendHeart = true;
    guest->SocketClientConnect("127.0.0.1");
    // Each side learns of the connection by itself, so both are waited for before the roles are
    // compared.
    ASSERT_TRUE(Eventually([&] { return host->IfJoin() && guest->IfCanStart(); }));
    EXPECT_EQ(host->Role(), Player_type::p1);
    EXPECT_EQ(guest->Role(), Player_type::p2);
    EXPECT_FALSE(StreamSocket::Connect("127.0.0.1", guest->TcpPort, 200)) << "a second guest is not taken";

    ASSERT_TRUE(guest->ClientSend(CMD_type::ready, "1"));
    ASSERT_TRUE(guest->ClientSend(CMD_type::room, "first"));
    SocketTcpManager::Temp record;
    // With false the lookup leaves the command in place, which is why the same one can still be
    // taken with true further down.
    ASSERT_TRUE(Eventually([&] { return host->SetServerTemp(CMD_type::ready, record, false); }));
    EXPECT_FALSE(host->SetServerTemp(CMD_type::room, record, true)) << "the head blocks other commands";
    // A lookup that fails leaves the record with no content, so a caller can't mistake an earlier
    // command's text for a new one.
    EXPECT_TRUE(record.content.empty());
    EXPECT_TRUE(host->SetServerTemp(CMD_type::ready, record, true));
    EXPECT_EQ(record.content, "1");
    // The two commands were sent apart, and the second may still be on its way.
    EXPECT_TRUE(Eventually([&] { return host->SetServerTemp(CMD_type::room, record, true); }));
    EXPECT_EQ(record.content, "first");

    host->ServerSend(CMD_type::start, "go");
    ASSERT_TRUE(Eventually([&] { return guest->SetClientTemp(CMD_type::start, record, true); }));
    EXPECT_EQ(record.content, "go");

    // A heartbeat each 2 s of game time; the host answers it and the guest tells the latency.
    for (int frame = 0; frame < 400 && guest->ms.empty(); ++frame) {
        // The frame moves the game time that paces the heartbeat, and the sleep gives the sockets
        // real time to carry it there and back.
        RunFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(guest->ms.empty()) << "the guest measured its link";
    EXPECT_TRUE(guest->infos.empty() || guest->infos.size() == 1u);

    guest->CloseClientReceive(true, true);
    EXPECT_FALSE(guest->IfCanStart());
    EXPECT_FALSE(guest->ClientSend(CMD_type::ready, "1")) << "nothing goes once closed";
}

TEST_F(TcpRoomLinkGameTest, AHostDropsAGuestThatSendsAnOversizedFrameAndStaysWhole) {
    EnterScene();
    const Ref<SocketTcpManager> host = SceneObject::Create("TcpHost")->Add<SocketTcpManager>();
    host->TcpPort = 0;
    host->UdpPort = 0;
    host->HostAt("127.0.0.1");
    ASSERT_NE(host->ListeningPort(), 0);
    // A bare socket stands in for the guest, so the test can send bytes that no well-formed frame
    // would hold.
    const std::unique_ptr<StreamSocket> peer = StreamSocket::Connect("127.0.0.1", host->ListeningPort(), 500);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(Eventually([&] { return host->IfJoin(); }));
    // Both frames go in one send: the good one must still reach the host's commands although the
    // length after it, the largest that 32 bits hold, ends the link.
    ASSERT_TRUE(peer->Send(TcpFrames::Encode(CMD_type::ready, "ok") + LengthOf(0xFFFFFFFF) + "junk"));
    SocketTcpManager::Temp record;
    ASSERT_TRUE(Eventually([&] { return host->SetServerTemp(CMD_type::ready, record, true); }));
    // An empty optional is what tells the end of the connection here, so reads are repeated until
    // one comes.
    EXPECT_TRUE(Eventually([&] { return !peer->Receive(10).has_value(); })) << "the host closed that connection";
    RunFrames(2);
}
