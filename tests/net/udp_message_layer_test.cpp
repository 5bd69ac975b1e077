/*
 * Tests the UDP message layer in two parts: ReceivedRecords alone, for lookups and the ageing of
 * announcements, and then UdpClient with its receive loop on a second thread. In the loopback test
 * a plain socket plays the server, reading what the client sends and feeding it good and bad
 * datagrams. The client is one shared instance, so it is reset before and after use, and its loop
 * is stopped and joined before the last reset.
 */
#include "net/udp/udp_message_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/transport.h"
#include "net/records.h"

namespace {

using namespace std::chrono_literals;

DataInfo Record(int id, CMD_type kind, std::string info = "", bool ifNeedRec = false) {
    return {.id = id, .info = std::move(info), .ifNeedRec = ifNeedRec, .cMD_Type = kind};
}

// An announcement is a record with id -1 and kind mes whose info is the sender's address; the id
// sets it apart from the game's records, which count from 0.
DataInfo Announcement(std::string address) { return Record(-1, CMD_type::mes, std::move(address)); }

// Waits a few seconds of real time for what a loop on another thread does.
template <typename Done>
bool Eventually(Done done) {
    for (int tries = 0; tries < 300; ++tries) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    // One last look, for a condition that came true during the final sleep.
    return done();
}

}  // namespace

TEST(UdpMessageLayerTest, ALookupGivesTheLatestOfItsKindAndRemovesThemAll) {
    ReceivedRecords records;
    records.Store(Record(3, CMD_type::gameProgress, "old"));
    records.Store(Record(4, CMD_type::survival, "other"));
    records.Store(Record(5, CMD_type::gameProgress, "new"));
    records.Store(Announcement("10.0.0.2"));

    DataInfo last;
    // Passing true removes the whole kind and not just the record returned: id 3 goes along with
    // id 5, so an outdated progress can't turn up at the next lookup.
    ASSERT_TRUE(records.Get(CMD_type::gameProgress, last, true));
    EXPECT_EQ(last.id, 5);
    EXPECT_EQ(last.info, "new");
    EXPECT_FALSE(records.Get(CMD_type::gameProgress, false)) << "both records of the kind went";
    EXPECT_EQ(records.Get(CMD_type::survival).size(), 1u) << "another kind stays";

    EXPECT_FALSE(records.Get(CMD_type::mes, last, false)) << "announcements are apart from the game's lookups";
    EXPECT_EQ(last.id, 0) << "a lookup that finds nothing gives a zeroed record";
    // The last argument is what lets a lookup see announcements.
    EXPECT_TRUE(records.Get(CMD_type::mes, last, false, true));

    records.DeleteId(4);
    EXPECT_TRUE(records.Get(CMD_type::survival).empty());
    EXPECT_FALSE(UdpServer::Instance().GetCurrentData(CMD_type::room, false)) << "the host's side hears nothing";
}

TEST(UdpMessageLayerTest, AnAnnouncementThatIsNotRefreshedGoesAfterFourOthers) {
    ReceivedRecords records;
    // Each arrival is stored first and then ages the list, so one call stands for one step of the
    // timers.
    const auto arrive = [&](const std::string& address) {
        records.Store(Announcement(address));
        records.AgeAnnouncements();
    };
    std::vector<DataInfo> all;

    arrive("10.0.0.1");
    arrive("10.0.0.2");
    arrive("10.0.0.1");  // refreshed: its timer starts again
    records.Get(CMD_type::mes, all, false, true);
    ASSERT_EQ(all.size(), 2u) << "an announcement heard again is kept once";
    for (int i = 0; i < 2; ++i) arrive("10.0.0.1");
    records.Get(CMD_type::mes, all, false, true);
    // The list held two entries before this lookup and holds two after it: a lookup replaces the
    // list and doesn't add to it.
    EXPECT_EQ(all.size(), 2u) << "three later announcements leave the quiet address";
    arrive("10.0.0.1");
    records.Get(CMD_type::mes, all, false, true);
    EXPECT_EQ(all.size(), 1u) << "the fourth removes it";
}

// The guest's side on loopback, with a plain socket in the server's place.
TEST(UdpMessageLayerTest, OnLoopbackSendsAreAcknowledgedAndBadDatagramsAreDroppedHarmlessly) {
    UdpClient& client = UdpClient::Instance();
    client.Reset();
    const std::unique_ptr<DatagramSocket> server = DatagramSocket::Open(0);
    ASSERT_TRUE(server);
    client.serverUdpPort = 0;
    // The client sends to clientUdpPort, so it takes the plain socket's port; the client's own
    // port is left to the system and read back through BoundPort.
    client.clientUdpPort = server->Port();
    std::thread loop([&] { client.ClientReceive(); });
    // The loop binds its socket on the other thread, so there is no port to send to until this
    // holds.
    ASSERT_TRUE(Eventually([&] { return client.BoundPort() != 0; }));
    const auto toClient = [&](std::string bytes) { server->Send({"127.0.0.1", client.BoundPort(), std::move(bytes)}); };
    // The next record from the client, past its announcements of itself.
    const auto fromClient = [&]() -> std::optional<DataInfo> {
        // Stays empty if nothing but announcements comes before the wait runs out, so callers
        // assert on it before reading its fields.
        std::optional<DataInfo> record;
        Eventually([&] {
            const std::optional<DatagramSocket::Datagram> datagram = server->Receive();
            if (datagram && ParseDataInfo(datagram->bytes).id != -1) record = ParseDataInfo(datagram->bytes);
            return record.has_value();
        });
        return record;
    };

    client.ClientStart();
    client.ClientSend(CMD_type::dead, "lost", true);
    // Because the lost send takes no id, the first record that really goes out has id 0.
    EXPECT_EQ(client.Index(), 0) << "nothing is sent, nor counted, before the server is known";
    client.ClientSendSelfIpTo("not an address");
    EXPECT_FALSE(client.IfGetServerIp()) << "a destination must be an address";
    client.ClientSendSelfIpTo("127.0.0.1");
    ASSERT_TRUE(client.IfGetServerIp());

    client.ClientSend(CMD_type::dead, "Bat", true);
    client.ClientSend(CMD_type::ready, "", false);
    const std::optional<DataInfo> sent = fromClient();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->id, 0);
    EXPECT_EQ(sent->info, "Bat");
    EXPECT_EQ(sent->cMD_Type, CMD_type::dead);
    ASSERT_TRUE(fromClient());
    // Ids follow the order of sending, so "Bat" is 0 and the ready record is 1; only the first
    // asked for an acknowledgement.
    EXPECT_TRUE(client.AwaitsAcknowledgement(0));
    EXPECT_FALSE(client.AwaitsAcknowledgement(1));

    // The id ties an acknowledgement to its record: naming 0 ends the wait for "Bat".
    toClient("{\"id\": 0, \"cMD_Type\": 29, \"ifNeedRec\": false}");
    ASSERT_TRUE(Eventually([&] { return !client.AwaitsAcknowledgement(0); }));
    EXPECT_FALSE(client.GetCurrentData(CMD_type::dead, false)) << "an acknowledgement is not stored";

    // Each of these fails in its own way: no JSON, JSON that is no object, a kind out of range, an
    // announcement whose address carries a port, and a datagram over the size limit, as its info
    // alone already fills that limit.
    toClient("not json");
    toClient("[1, 2]");
    toClient("{\"id\": 8, \"cMD_Type\": 4000}");
    toClient("{\"id\": -1, \"cMD_Type\": 0, \"info\": \"10.0.0.9:1\"}");
    toClient("{\"id\": 9, \"cMD_Type\": 1, \"info\": \"" + std::string(UdpClient::LargestDatagram, 'x') + "\"}");
    // Sent after the bad ones, so finding it stored shows that they didn't end the loop.
    toClient(DataInfoJson(Record(12, CMD_type::start, "go", true)));
    ASSERT_TRUE(Eventually([&] { return client.GetCurrentData(CMD_type::start, false); }))
        << "the loop reads on after what it refused";
    EXPECT_EQ(client.ServerIp(), "127.0.0.1") << "an announcement that names no address moves nothing";
    const std::optional<DataInfo> answer = fromClient();
    ASSERT_TRUE(answer);
    // The acknowledgement repeats the id and kind but carries no info and asks for none in return,
    // or the two sides would go on answering each other.
    EXPECT_EQ(answer->id, 12);
    EXPECT_FALSE(answer->ifNeedRec);
    EXPECT_EQ(answer->cMD_Type, CMD_type::start);
    EXPECT_TRUE(answer->info.empty());
    std::vector<DataInfo> all;
    client.GetCurrentData(CMD_type::mes, all, false, true);
    EXPECT_TRUE(all.empty());

    // The stop has to come before the join, which waits for ClientReceive to return.
    client.StopReceive();
    loop.join();
    client.Reset();
}
