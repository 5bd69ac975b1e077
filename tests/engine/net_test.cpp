#include <gmock/gmock.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/discovery.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_message.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

using testing::ElementsAre;

namespace {

class Lantern : public NetBehaviour {
public:
    NET_SYNCED_VARIABLES;
    NET_SYNCED(float, oil, 1.0f);
    NET_SYNCED(std::string, label);
    NET_SYNCED_LATEST(float, flame);

    std::vector<std::string> heard;
    std::vector<int> trimmed;
    Ref<Lantern> shown;
    size_t pictureSize = 0;
};
REGISTER_COMPONENT(Lantern);

}  // namespace

NET_COMMAND(Lantern, Refill, (float amount)) { self.oil = self.oil + amount; }
NET_COMMAND(Lantern, Pour, (float amount)) {
    if (amount <= 0) throw WireError("it is no amount to pour");
    self.oil = self.oil + amount;
}
NET_RELAY(Lantern, Say, OnSay, (const std::string& text)) { self.heard.push_back(text); }
NET_REMOTE_CALL(Lantern, Show, (Ref<Lantern> other, const NetBytes& picture)) {
    self.shown = other;
    self.pictureSize = picture.size();
}
// Of the floor that it was sent on, and once in a floor.
NET_RELAY(Lantern, Trim, OnTrim, (int wick), NetOfFloor | NetOnce) { self.trimmed.push_back(wick); }
NET_REMOTE_CALL(Lantern, NextFloor, (), NetBeginsFloor) {}
// Once in a floor, and only with oil enough.
NET_COMMAND(Lantern, Light, (int wick), NetOnce) {
    if (self.oil < 2) throw WireError("there is too little oil to light it");
    self.trimmed.push_back(wick);
}
// Once in a floor, whatever it says.
NET_RELAY(Lantern, Etch, OnEtch, (const std::string& text), NetOnce) { self.heard.push_back(text); }
NET_SENDS(Lantern, Etch, (const std::string& text));
NET_SENDS(Lantern, Light, (int wick));
NET_SENDS(Lantern, Trim, (int wick));
NET_SENDS(Lantern, NextFloor, ());
NET_SENDS(Lantern, Refill, (float amount));
NET_SENDS(Lantern, Say, (const std::string& text));
NET_SENDS(Lantern, Show, (Ref<Lantern> other, const NetBytes& picture));

namespace {

class Device : public NetManager {
public:
    Ref<Lantern> LanternWithId(uint32_t id) const { return FindObject(id) ? FindObject(id)->Get<Lantern>() : nullptr; }

    std::string password = "open";
    // Another build's messages, where it is not 0.
    uint32_t otherBuild = 0;

private:
    std::string Credentials() const override { return password; }
    bool Accepts(const std::string& given) const override { return given == password; }
    uint32_t ProtocolVersion() const override { return otherBuild ? otherBuild : NetManager::ProtocolVersion(); }
};

// Frames take no real time, but datagrams do.
bool Eventually(const std::function<bool()>& condition) {
    return RunUntil([&] { return condition() || (std::this_thread::sleep_for(std::chrono::milliseconds(1)), false); },
                    120.0f);
}

class NetTest : public testing::Test {
protected:
    NetTest() {
        Assets::Provide("Templates/Lantern.template", R"({"components": [{"type": "Lantern"}]})");
        host = MakeDevice(0);
        host->StartHost();
    }

    static Ref<Device> MakeDevice(int port) {
        const Ref<Device> device = MakeObjectWith<Device>();
        device->playerTemplate = Template::Find("Lantern");
        device->RegisterTemplate(device->playerTemplate);
        device->networkAddress = "127.0.0.1";
        device->port = port;
        return device;
    }
    Ref<Device> Knock(std::string password) const {
        const Ref<Device> device = MakeDevice(host->ListeningPort());
        device->password = std::move(password);
        device->StartClient();
        EXPECT_TRUE(Eventually([&] { return device->LanternWithId(1) || !device->IsClientActive(); }));
        return device;
    }

    Ref<Device> host;
};

TEST_F(NetTest, AGuestGetsTheStateAndOnlyItsOwnCommandsCount) {
    host->LanternWithId(1)->label = "host's";
    const Ref<Device> guest = Knock("open");
    EXPECT_EQ(guest->LanternWithId(1)->label.Value(), "host's");
    EXPECT_TRUE(guest->LanternWithId(2)->IsLocalPlayer());

    Net::Refill(guest->LanternWithId(1), 5.0f);
    Net::Refill(guest->LanternWithId(2), 2.0f);
    EXPECT_TRUE(Eventually([&] { return guest->LanternWithId(2)->oil == 3.0f; }));
    EXPECT_EQ(host->LanternWithId(1)->oil, 1.0f);
}

TEST_F(NetTest, RelaysReachBothDevicesInOrderAndNeverInsideTheCall) {
    const Ref<Device> guest = Knock("open");
    for (const char* word : {"one", "two"}) Net::Say(host->LanternWithId(1), word);
    EXPECT_TRUE(host->LanternWithId(1)->heard.empty());
    EXPECT_TRUE(Eventually([&] { return guest->LanternWithId(1)->heard.size() == 2; }));
    for (const Ref<Device>& device : {host, guest})
        EXPECT_THAT(device->LanternWithId(1)->heard, ElementsAre("one", "two"));
}

TEST_F(NetTest, ASpawnPrecedesALargeCallThatNamesItAndDestructionFollows) {
    const Ref<Device> guest = Knock("open");
    const Ref<SceneObject> spawned = host->Spawn(host->playerTemplate);
    Net::Show(host->LanternWithId(1), spawned->Get<Lantern>(), NetBytes(300000, 7));
    EXPECT_TRUE(Eventually([&] { return guest->LanternWithId(1)->pictureSize == 300000; }));
    ASSERT_TRUE(guest->LanternWithId(3));
    EXPECT_EQ(guest->LanternWithId(1)->shown, guest->LanternWithId(3));
    spawned->Destroy();
    EXPECT_TRUE(Eventually([&] { return !guest->LanternWithId(3); }));
}

// What goes beside the ordered messages can overtake the spawn of its object, when the spawn is lost on the wire: it
// is kept for the object, and applied after the state that the spawn carries, which is older. One for an object that is
// gone is dropped.
TEST_F(NetTest, ALatestStateThatOvertakesItsObjectsSpawnWaitsForIt) {
    const Ref<Device> guest = Knock("open");
    const auto flameOf = [&](uint32_t id, float flame) {
        NetWriter state = NetEnvelope::Write<NetEnvelope::State>(id, uint8_t{0});
        state(uint64_t{1} << 2, flame);
        NetWriter packet;
        packet(static_cast<uint32_t>(state.Bytes().size())).Append(state.Bytes());
        return packet.Bytes();
    };
    guest->ReceivePacket(flameOf(3, 0.25f));
    const Ref<SceneObject> spawned = host->Spawn(host->playerTemplate);
    ASSERT_TRUE(Eventually([&] { return guest->LanternWithId(3); }));
    EXPECT_EQ(guest->LanternWithId(3)->flame.Value(), 0.25f);

    spawned->Destroy();
    ASSERT_TRUE(Eventually([&] { return !guest->LanternWithId(3); }));
    guest->ReceivePacket(flameOf(3, 0.5f));
    host->Spawn(host->playerTemplate);
    ASSERT_TRUE(Eventually([&] { return guest->LanternWithId(4); }));
    EXPECT_EQ(guest->LanternWithId(4)->flame.Value(), 0.0f);
}

TEST_F(NetTest, AWrongPasswordAThirdDeviceAndAKickAreEachToldWhy) {
    EXPECT_EQ(Knock("guess")->LastFarewell(), NetFarewell::Refused);
    EXPECT_FALSE(host->FindObject(2));
    const Ref<Device> guest = Knock("open");
    EXPECT_EQ(Knock("open")->LastFarewell(), NetFarewell::RoomFull);

    host->KickGuest();
    EXPECT_TRUE(Eventually([&] { return !guest->IsClientActive(); }));
    EXPECT_EQ(guest->LastFarewell(), NetFarewell::Kicked);
    EXPECT_FALSE(host->FindObject(2));

    host->StopHost();
    host->StartHost();
    EXPECT_TRUE(host->LanternWithId(1)->IsLocalPlayer());
}

// A device of another build has other messages, and the host turns it away before it is let in.
TEST_F(NetTest, ADeviceOfAnotherBuildIsTurnedAwayAtTheHandshake) {
    const Ref<Device> stranger = MakeDevice(host->ListeningPort());
    stranger->otherBuild = NetMessage::ProtocolVersion() + 1;
    stranger->StartClient();
    EXPECT_TRUE(Eventually([&] { return !stranger->IsClientActive(); }));
    EXPECT_EQ(stranger->LastFarewell(), NetFarewell::WrongVersion);
    EXPECT_FALSE(host->HasGuest());
    EXPECT_TRUE(Knock("open")->LanternWithId(2));
}

// A device that connects and never says who it is keeps no one out, and goes once another is let in.
TEST_F(NetTest, ADeviceThatNeverSaysHelloFillsNoRoom) {
    using Kind = Transport::Notice::Kind;
    const std::unique_ptr<Transport> silent = Transport::Connect("127.0.0.1", host->ListeningPort(), 10000);
    const auto silentHears = [&](Kind kind) {
        return Eventually([&] {
            const std::optional<Transport::Notice> notice = silent->Poll();
            return notice && notice->kind == kind;
        });
    };
    ASSERT_TRUE(silentHears(Kind::Connected));
    RunFrames(5);
    const Ref<Device> guest = Knock("open");
    EXPECT_TRUE(guest->LanternWithId(2));
    EXPECT_TRUE(host->HasGuest());
    EXPECT_TRUE(silentHears(Kind::Disconnected));
}

// After three wrong passwords from one address, each answer waits: a second, then twice as long as the last. The right
// one still gets in, once its turn has come, and clears the count. Real time is simulated here, a frame at a time.
TEST_F(NetTest, WrongPasswordsAreAnsweredEverMoreSlowlyAfterAFew) {
    const auto say = [&](const std::string& password) {
        const NetWriter hello = NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(), password);
        host->ReceivePacket(NetWriter()(static_cast<uint32_t>(hello.Bytes().size())).Bytes() + hello.Bytes());
    };
    const auto secondsUntilIn = [&] {
        const float from = Time::Real();
        EXPECT_TRUE(RunUntil([&] { return host->HasGuest(); }, 60.0f));
        return Time::Real() - from;
    };
    for (const int wrong : {3, 4}) {
        SCOPED_TRACE(wrong);
        for (int i = 0; i < wrong; ++i) say("guess");
        // The fourth is turned down a second after the third, and the next answer comes two seconds after that.
        if (wrong == 4) RunSeconds(1.1f);
        say("open");
        EXPECT_NEAR(secondsUntilIn(), wrong == 3 ? 1.0f : 1.9f, 0.05f);
        host->KickGuest();
    }
    say("open");
    EXPECT_TRUE(host->HasGuest());
}

// The message layer refuses what is of another floor than the receiver's, and the repeat of what comes once in a floor.
TEST_F(NetTest, AMessageOfAnotherFloorAndARepeatOfOneThatComesOnceAreRefused) {
    const Ref<Device> guest = Knock("open");
    Lantern& guests = *guest->LanternWithId(2);
    const auto trimmedOnBoth = [&](std::vector<int> wicks) {
        return Eventually(
            [&] { return host->LanternWithId(2)->trimmed == wicks && guest->LanternWithId(2)->trimmed == wicks; });
    };
    Net::Trim(&guests, 1);
    Net::Trim(&guests, 1);
    EXPECT_TRUE(trimmedOnBoth({1}));

    // The host has begun the next floor, and the guest has not heard of it yet.
    Net::NextFloor(host->LanternWithId(1));
    RunFrames(1);
    ASSERT_EQ(host->Floor(), 1u);
    ASSERT_EQ(guest->Floor(), 0u);
    Net::Trim(&guests, 2);
    EXPECT_TRUE(Eventually([&] { return guest->Floor() == 1; }));
    Net::Trim(&guests, 1);
    EXPECT_TRUE(trimmedOnBoth({1, 1}));
}

// A message that comes once, which its body refused, took no effect: the same one is judged anew when it comes again,
// and once taken, it is refused as any repeat.
TEST_F(NetTest, ARepeatOfAMessageThatComesOnceIsTakenWhereTheFirstWasRefused) {
    const Ref<Device> guest = Knock("open");
    Lantern& guests = *guest->LanternWithId(2);
    const Lantern& hosts = *host->LanternWithId(2);
    const LogRecorder log;
    Net::Light(&guests, 1);
    EXPECT_TRUE(Eventually([&] { return Contains(log.text, "too little oil"); }));
    EXPECT_TRUE(hosts.trimmed.empty());

    Net::Refill(&guests, 5.0f);
    Net::Light(&guests, 1);
    Net::Light(&guests, 1);
    EXPECT_TRUE(Eventually([&] { return hosts.trimmed == std::vector<int>{1}; }));
    RunFrames(5);
    EXPECT_EQ(hosts.trimmed, std::vector<int>{1});
}

// Each of a guest's words that come once is remembered for the floor, so a guest that says ever new ones is held to a
// share of its own, in number and in bytes, and the host's own words still come once each.
TEST_F(NetTest, AGuestsWordsThatComeOnceAreHeldToAShareThatLeavesTheHostsOwn) {
    const Ref<Device> guest = Knock("open");
    Lantern& guests = *guest->LanternWithId(2);
    const Lantern& hostsCopy = *host->LanternWithId(2);
    const LogRecorder log;
    constexpr int words = 4200;
    for (int wick = 0; wick < words; ++wick) Net::Trim(&guests, wick);
    EXPECT_TRUE(Eventually([&] { return Contains(log.text, "too many came from the guest"); }));
    RunFrames(30);
    EXPECT_GE(hostsCopy.trimmed.size(), 1000u);
    EXPECT_LT(hostsCopy.trimmed.size(), static_cast<size_t>(words));

    Net::Trim(host->LanternWithId(1), 1);
    EXPECT_TRUE(Eventually([&] { return host->LanternWithId(1)->trimmed == std::vector<int>{1}; }));

    // A new floor forgets them all; a few long words then fill the guest's share as many short ones did.
    Net::NextFloor(host->LanternWithId(1));
    EXPECT_TRUE(Eventually([&] { return guest->Floor() == 1; }));
    const std::string page(30000, 'a');
    for (int line = 0; line < 40; ++line) Net::Etch(&guests, page + std::to_string(line));
    EXPECT_TRUE(Eventually([&] { return guest->LanternWithId(2)->heard.size() >= 8; }));
    RunFrames(60);
    EXPECT_GE(hostsCopy.heard.size(), 8u);
    EXPECT_LT(hostsCopy.heard.size(), 40u);
    Net::Etch(host->LanternWithId(1), page);
    EXPECT_TRUE(Eventually([&] { return host->LanternWithId(1)->heard.size() == 1; }));
}

// A packet of many requests, each cheap to send but perhaps dear to judge, is taken in over some frames, in order and
// whole: one of a few megabytes stopped the host's game for minutes.
TEST_F(NetTest, AGuestsFloodOfMessagesIsTakenInOverFramesInOrder) {
    const Ref<Device> guest = Knock("open");
    const Lantern& hostsCopy = *host->LanternWithId(2);
    constexpr int words = 1000;
    for (int word = 0; word < words; ++word) Net::Say(guest->LanternWithId(2), std::to_string(word));
    ASSERT_TRUE(Eventually([&] { return !hostsCopy.heard.empty(); }));
    EXPECT_LT(hostsCopy.heard.size(), static_cast<size_t>(words)) << "all in the frame that they came in";
    ASSERT_TRUE(Eventually([&] { return hostsCopy.heard.size() == words; }));
    for (int word = 0; word < words; ++word)
        EXPECT_EQ(hostsCopy.heard[static_cast<size_t>(word)], std::to_string(word));
}

// What the packets hold, read by the layouts that the protocol's version is made of: the kinds of envelope met, and
// each that is of no layout, cannot be read as its layout says, or goes on past its fields with no tail to hold more.
struct ReadByLayouts {
    std::set<uint8_t> kinds;
    std::vector<std::string> faults;

    template <class Layout>
    void ReadWhole(NetReader& envelope) {
        try {
            NetEnvelope::Read<Layout>(envelope);
            if (!NetEnvelope::hasTail<Layout> && !envelope.AtEnd())
                faults.push_back(Format("kind {} goes on past its fields", Layout::kind));
        } catch (const WireError& error) {
            faults.push_back(Format("kind {}: {}", Layout::kind, error.what()));
        }
    }

    explicit ReadByLayouts(const std::vector<std::string>& packets) {
        for (const std::string& packet : packets) {
            for (NetReader reader(packet); !reader.AtEnd();) {
                NetReader envelope(reader.Take(reader.Read<NetEnvelope::Length>()));
                const uint8_t kind = std::get<0>(NetEnvelope::ReadAddress(envelope));
                bool known = false;
                std::apply(
                    [&](auto... layouts) {
                        ((kind == decltype(layouts)::kind ? (known = true, ReadWhole<decltype(layouts)>(envelope))
                                                          : void()),
                         ...);
                    },
                    NetEnvelope::All{});
                if (!known) faults.push_back(Format("kind {} has no layout", kind));
                kinds.insert(kind);
            }
        }
    }
};

// A field that a device writes or reads otherwise than its envelope's layout says would leave the protocol's version
// as it was: everything that a host and a guest really send is read whole by the layouts.
TEST_F(NetTest, EverythingTheDevicesSendIsReadWholeByTheEnvelopesLayouts) {
    using Kind = Transport::Notice::Kind;
    NetManager::keepsPace = true;
    std::vector<std::string> hostSent, guestSent;
    const auto listen = [](Transport& link, std::vector<std::string>& into) {
        while (std::optional<Transport::Notice> notice = link.Poll()) {
            if (notice->kind == Kind::Connected) link.Admit(notice->from);
            if (notice->kind == Kind::Received) into.push_back(notice->bytes);
        }
    };

    // The host, to a guest of the test's making that says hello by the layout.
    const std::unique_ptr<Transport> guest = Transport::Connect("127.0.0.1", host->ListeningPort(), 10000);
    ASSERT_TRUE(Eventually([&] {
        const std::optional<Transport::Notice> notice = guest->Poll();
        return notice && notice->kind == Kind::Connected;
    }));
    const NetWriter hello = NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(), host->password);
    guest->Send(NetWriter()(static_cast<NetEnvelope::Length>(hello.Bytes().size())).Bytes() + hello.Bytes());
    ASSERT_TRUE(Eventually([&] { return host->HasGuest(); }));
    Lantern& lantern = *host->LanternWithId(1);
    lantern.label = "lit";
    Net::Say(&lantern, "bright");
    host->GiveAuthority(*host->FindObject(1), NetOwner::Nobody);
    host->PostMark();
    host->Spawn(host->playerTemplate)->Destroy();
    const std::set<uint8_t> hostKinds = {
        NetEnvelope::Welcome::kind, NetEnvelope::Spawn::kind, NetEnvelope::Despawn::kind, NetEnvelope::Authority::kind,
        NetEnvelope::Message::kind, NetEnvelope::State::kind, NetEnvelope::Beat::kind,    NetEnvelope::Mark::kind};
    EXPECT_TRUE(Eventually([&] {
        listen(*guest, hostSent);
        return ReadByLayouts(hostSent).kinds == hostKinds;
    })) << testing::PrintToString(ReadByLayouts(hostSent).kinds);

    // A device that knocks at a host of the test's making.
    const std::unique_ptr<Transport> listener = Transport::Listen(0, 10000);
    const Ref<Device> knocking = MakeDevice(listener->Port());
    knocking->StartClient();
    EXPECT_TRUE(Eventually([&] {
        listen(*listener, guestSent);
        return ReadByLayouts(guestSent).kinds.contains(NetEnvelope::Hello::kind);
    }));
    NetManager::keepsPace = false;

    EXPECT_THAT(ReadByLayouts(hostSent).faults, testing::IsEmpty());
    EXPECT_THAT(ReadByLayouts(guestSent).faults, testing::IsEmpty());
}

// Two messages whose names and signatures come to one id do not build where they are in one library; across two, the
// registry names them as the game starts.
TEST(NetMessages, TwoWithOneIdAreNamed) {
    const uint32_t version = NetMessage::ProtocolVersion();
    {
        const NetMessageOf<Lantern, void()> first(NetMessage::Kind::RemoteCall, 0, 7, "Lantern.First", [](Lantern&) {});
        const NetMessageOf<Lantern, void()> second(NetMessage::Kind::RemoteCall, 0, 7, "Lantern.Second",
                                                   [](Lantern&) {});
        ExpectError("the network messages Lantern.First and Lantern.Second have one id");
        EXPECT_NE(NetMessage::ProtocolVersion(), version);
        EXPECT_EQ(NetMessage::Find(7), &first);
    }
    EXPECT_EQ(NetMessage::Find(7), nullptr);
    EXPECT_EQ(NetMessage::ProtocolVersion(), version);
}

// A tool that looks at both devices marks the host's look; a guest that heeds marks has, from the frame in which it
// reaches one until the tool lets it pass, all that the host had then, even what changed after the host's last packet,
// and nothing after.
TEST_F(NetTest, AGuestThatHeedsAMarkTakesInNothingAfterItUntilItPassesIt) {
    const Ref<Device> guest = Knock("open");
    for (const bool heeds : {true, false}) {
        SCOPED_TRACE(heeds ? "heeding" : "dropping marks");
        NetManager::heedsMarks = heeds;
        Lantern& lantern = *host->LanternWithId(1);
        lantern.label = heeds ? "at the look" : "at another look";
        host->PostMark();
        lantern.label = "after it";
        Net::Say(&lantern, "after it");
        if (heeds) {
            EXPECT_TRUE(Eventually([&] { return guest->MarksReached() == 1; }));
            EXPECT_TRUE(guest->HeldAtMark());
            // Long enough for all that the host sent after the mark to arrive.
            for (int frame = 0; frame < 30; ++frame) {
                RunFrames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            EXPECT_EQ(guest->LanternWithId(1)->label.Value(), "at the look");
            EXPECT_THAT(guest->LanternWithId(1)->heard, testing::IsEmpty());
            guest->PassMark();
        }
        EXPECT_TRUE(Eventually([&] { return guest->LanternWithId(1)->heard.size() == (heeds ? 1u : 2u); }));
        EXPECT_EQ(guest->LanternWithId(1)->label.Value(), "after it");
        EXPECT_EQ(guest->MarksReached(), 1u);
        EXPECT_FALSE(guest->HeldAtMark());
    }
    NetManager::heedsMarks = false;
}

// The host's own command raises its call only as the host takes it in: taken in at once, the call goes ahead of a
// mark, as a health that the host sends just before its look or digest must.
TEST_F(NetTest, AHostsRelayTakenInAtOnceGoesAheadOfWhatItSendsNext) {
    const Ref<Device> guest = Knock("open");
    NetManager::heedsMarks = true;
    Net::Say(host->LanternWithId(1), "before the mark");
    EXPECT_TRUE(host->HasOwnMessagesQueued());
    host->TakeOwnMessages();
    EXPECT_FALSE(host->HasOwnMessagesQueued());
    EXPECT_THAT(host->LanternWithId(1)->heard, ElementsAre("before the mark"));
    host->PostMark();
    EXPECT_TRUE(Eventually([&] { return guest->MarksReached() == 1; }));
    EXPECT_THAT(guest->LanternWithId(1)->heard, ElementsAre("before the mark"));
    guest->PassMark();
    NetManager::heedsMarks = false;
}

TEST_F(NetTest, RandomPacketsChangeNothingThatIsNotTheGuests) {
    Knock("open");
    Log::SetThreshold(Log::Level::Error);
    for (int i = 0; i < 20000; ++i) {
        NetWriter message;
        message(static_cast<uint8_t>(Random::Looks().Range(0, 8)), Random::Looks().Range(0, 3));
        for (int n = Random::Looks().Range(0, 10); n > 0; --n)
            message(static_cast<uint8_t>(Random::Looks().Range(0, 4)));
        NetWriter packet;
        packet(static_cast<int>(message.Bytes().size()) + Random::Looks().Range(0, 2)).Append(message.Bytes());
        host->ReceivePacket(packet.Bytes());
    }
    RunFrames(2);
    EXPECT_EQ(host->LanternWithId(1)->oil, 1.0f);
    EXPECT_TRUE(host->LanternWithId(1)->heard.empty());
    EXPECT_EQ(host->LanternWithId(2)->pictureSize, 0u);
}

// Two devices with nothing to say still tell each other that they are there, once a second; one that falls silent is
// let go at the other's word, and its slot is free for another device.
TEST_F(NetTest, ADeviceWithNothingToSaySaysSoAndASilentOneCanBeLetGo) {
    const Ref<Device> guest = Knock("open");
    for (int frame = 0; frame < 15 * 60; ++frame) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        ASSERT_LT(host->PartnerSilence(), 2.5f) << frame;
        ASSERT_LT(guest->PartnerSilence(), 2.5f) << frame;
    }
    host->StopWaitingForPartner();
    EXPECT_FALSE(host->HasGuest());
    EXPECT_EQ(host->PartnerSilence(), 0);
    EXPECT_TRUE(Knock("open")->LanternWithId(1));
    EXPECT_TRUE(host->HasGuest());
}

// A peer can neither fill the log nor hold up a frame with what it sends amiss: a message that cannot be read ends its
// packet with one line, one that its body refuses lets the rest of its packet through, and what is dropped is said a
// few lines a second, each kind at most once, with the count of those like it that went unsaid.
TEST_F(NetTest, WhatAPeerSendsAmissIsSaidAFewLinesASecondAndEndsOnlyAPacketThatCannotBeRead) {
    const NetWriter hello =
        NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(), std::string("open"));
    host->ReceivePacket(NetWriter()(static_cast<uint32_t>(hello.Bytes().size())).Bytes() + hello.Bytes());
    ASSERT_TRUE(host->HasGuest());
    const auto framed = [](const NetWriter& message) {
        return NetWriter()(static_cast<uint32_t>(message.Bytes().size())).Bytes() + message.Bytes();
    };
    const auto pour = [&](float amount) {
        const auto all = NetMessage::All();
        const auto found = std::ranges::find(all, "Lantern.Pour", &NetMessage::name);
        return framed(NetEnvelope::Write<NetEnvelope::Message>(2, uint8_t{0}, (*found)->id)(amount));
    };
    const std::string unreadable = framed(NetWriter()(uint8_t{200}));
    Log::SetThreshold(Log::Level::Error);
    const LogRecorder log;

    std::mt19937 bytes(7);
    std::string noise(4 << 20, '\0');
    for (char& c : noise) c = static_cast<char>(bytes());
    for (const std::string& packet : {std::string(4 << 20, '\0'), noise}) host->ReceivePacket(packet);
    EXPECT_LE(log.lines, 10) << log.text;

    host->ReceivePacket(pour(-1) + pour(2) + unreadable + pour(4));
    EXPECT_EQ(host->LanternWithId(2)->oil, 3.0f);

    // Ten thousand a second for ten seconds.
    const int before = log.lines;
    for (int frame = 0; frame < 600; ++frame) {
        for (int i = 0; i < 167; ++i) host->ReceivePacket(i % 2 ? unreadable : pour(-1));
        RunFrames(1);
    }
    EXPECT_LE(log.lines - before, 100);
    EXPECT_THAT(log.text, testing::HasSubstr("like it went unsaid"));
    EXPECT_EQ(host->LanternWithId(2)->oil, 3.0f);
}

// A host's place of 1e30 for its player, its cast or an enemy put the guest's copy where the cell that it stands on
// overflowed an int; so did a guest's place on the host, before the host refused it itself.
TEST(Wire, TellsNullFromEmptyAndRefusesWhatIsTooLongShortOrFar) {
    EXPECT_EQ(NetWriter()(std::optional<std::string>(), std::string()).Bytes(), std::string("\0\0\1\0", 4));
    EXPECT_THROW(NetWriter()(std::string(32768, 'x')), WireError);
    EXPECT_THROW(NetReader(std::string("\5\0abc", 5)).Read<std::string>(), WireError);
    EXPECT_THROW(NetReader("\xff\xff\xff\xff").Read<NetBytes>(), WireError);
    EXPECT_THROW(NetReader("\xff\xff\xff\xff").Read<float>(), WireError);
    const auto place = [](auto vector) { return NetWriter()(vector).Bytes(); };
    EXPECT_THROW(NetReader(place(Vec2(3, -1e30f))).Read<Vec2>(), WireError);
    EXPECT_THROW(NetReader(place(Vec3(1e6f, 0, 0))).Read<Vec3>(), WireError);
    EXPECT_EQ(NetReader(place(Vec2(-99999, 4000))).Read<Vec2>(), Vec2(-99999, 4000));
}

class Beacon : public NetDiscovery {
public:
    std::vector<std::string> found;

private:
    void WriteRequest(NetWriter&) override {}
    bool Answer(NetReader&, NetWriter& answer) override {
        answer(std::string("room"));
        return true;
    }
    void ReadAnswer(NetReader& answer, const std::string& source) override {
        found.push_back(answer.Read<std::string>() + " at " + source);
    }
};

TEST(Discovery, FindsAndPingsAnAdvertiserWithTheSameHandshake) {
    const Ref<Beacon> advertiser = MakeObjectWith<Beacon>(), searcher = MakeObjectWith<Beacon>(),
                      stranger = MakeObjectWith<Beacon>();
    advertiser->port = 0;
    ASSERT_TRUE(advertiser->AdvertiseServer());
    stranger->handshake = 5;
    for (const Ref<Beacon>& beacon : {stranger, searcher}) {
        beacon->port = advertiser->BoundPort();
        beacon->broadcastAddress = "127.0.0.1";
        beacon->StartDiscovery();
    }
    NetPing ping(*searcher, "127.0.0.1");
    ASSERT_TRUE(Eventually([&] { return !searcher->found.empty() && ping.IsDone(); }));
    EXPECT_EQ(searcher->found[0], "room at 127.0.0.1");
    EXPECT_TRUE(stranger->found.empty());
}

// Polls the link for up to two seconds of real time, and returns the first notice that is not a packet.
std::optional<Transport::Notice> NextEvent(Transport& link,
                                           std::chrono::milliseconds patience = std::chrono::seconds(2)) {
    const auto givesUpAt = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < givesUpAt) {
        std::optional<Transport::Notice> notice = link.Poll();
        if (notice && notice->kind != Transport::Notice::Kind::Received) return notice;
        if (!notice) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

TEST(Transport, APartnerWhoseProgramEndsIsGoneAtOnceThoughTheTimeOutIsLong) {
    constexpr int patientMs = 300000;
    const std::unique_ptr<Transport> host = Transport::Listen(0, patientMs);
    ASSERT_TRUE(host);
    int endNow[2];
    ASSERT_EQ(pipe(endNow), 0);
    const pid_t partner = fork();
    if (partner == 0) {
        // Joins and stays, then ends without a word when told, as a killed program does.
        close(endNow[1]);
        const std::unique_ptr<Transport> guest = Transport::Connect("127.0.0.1", host->Port(), patientMs);
        for (pollfd told{endNow[0], POLLIN, 0}; poll(&told, 1, 1) == 0;) guest->Poll();
        _exit(0);
    }
    close(endNow[0]);
    const std::optional<Transport::Notice> joined = NextEvent(*host);
    const bool admitted = joined && host->Admit(joined->from);
    host->Send("still there?");
    const std::optional<Transport::Notice> meanwhile = NextEvent(*host);
    close(endNow[1]);
    waitpid(partner, nullptr, 0);
    ASSERT_TRUE(joined && joined->kind == Transport::Notice::Kind::Connected && admitted);
    EXPECT_FALSE(meanwhile.has_value());

    const std::optional<Transport::Notice> lost = NextEvent(*host);
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(lost->kind, Transport::Notice::Kind::Disconnected);
}

TEST(Transport, APartnerThatFallsSilentIsLostOnlyAfterTheTimeOut) {
    using namespace std::chrono;
    constexpr int timeoutMs = 1500;
    const std::unique_ptr<Transport> host = Transport::Listen(0, timeoutMs);
    const std::unique_ptr<Transport> guest = Transport::Connect("127.0.0.1", host->Port(), timeoutMs);
    ASSERT_TRUE(host && guest);
    std::optional<Transport::Notice> heard;
    const bool talking = Eventually([&] {
        if (std::optional<Transport::Notice> notice = guest->Poll()) heard = notice;
        if (std::optional<Transport::Notice> notice = host->Poll()) {
            if (notice->kind == Transport::Notice::Kind::Connected && host->Admit(notice->from))
                host->Send("still there?");
        }
        return heard && heard->kind == Transport::Notice::Kind::Received;
    });
    ASSERT_TRUE(talking);
    EXPECT_EQ(heard->bytes, "still there?");

    // The guest's program goes on, but it no longer reads or answers.
    const auto silentFrom = steady_clock::now();
    host->Send("hello?");
    const std::optional<Transport::Notice> lost = NextEvent(*host, seconds(20));
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(lost->kind, Transport::Notice::Kind::Disconnected);
    EXPECT_EQ(lost->reason, 0u);
    EXPECT_GE(steady_clock::now() - silentFrom, milliseconds(timeoutMs));
}

}  // namespace
