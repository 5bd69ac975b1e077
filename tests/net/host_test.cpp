#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

#include "core/language.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_message.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/scene/clock.h"
#include "engine/scene/template.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "player/player.h"
#include "services/start/loading_screen.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "support/log_recorder.h"
#include "ui/menus/notices.h"

NET_SENDS(TransportObject, LevelChange, (const std::string& levelName));
NET_SENDS(TransportObject, OnGameProgressChange, (const std::string& json));
NET_SENDS(TransportObject, SendChangeScene, (const DataInfo& change));
NET_SENDS(TransportObject, SetFallState, (int playerID));
NET_SENDS(TransportObject, SetPlayerOverdriveProgress, (int playerID, float increase));
NET_SENDS(TransportObject, SetSkillInfo, (SocketSkillInfo cast));

namespace {

// The real game as a host, whose relays come back to it as they would to a guest.
class HostTest : public GameTest {
protected:
    HostTest() {
        player = SpawnPlayer();
        manager = Instantiate<BattleServerManager>("Network/SocketManager");
        manager->port = manager->networkDiscovery->port = 0;
        manager->networkDiscovery->response.roomId = 42;
        manager->StartHost();
        RunFrames(1);
    }

    Ref<Player> player;
    Ref<BattleServerManager> manager;
};

TEST_F(HostTest, HasItsOwnObjectUntilItStops) {
    const Ref<TransportObject> self = BattleServerManager::Self();
    ASSERT_TRUE(self);
    EXPECT_EQ(self, BattleServerManager::Server());
    EXPECT_TRUE(BattleServerManager::IsHost());
    EXPECT_TRUE(self->IsReady);
    EXPECT_EQ(self->roomID, 42);

    self->DestroyObject();
    RunFrames(1);
    EXPECT_FALSE(BattleServerManager::IsNetworked());
    EXPECT_FALSE(manager->IsServerActive());
}

// What the network code writes to the log, as on closing a room, is written as the rest of the program's lines are,
// in whatever language the player has chosen: no word of another script.
TEST_F(HostTest, ItsLogLinesOnClosingAreWrittenAsTheRestOfTheLog) {
    TextManager::SetLanguage(Language::Japanese);
    const LogRecorder log;
    manager->StopHost();
    RunFrames(1);
    TextManager::SetLanguage(Language::English);
    EXPECT_THAT(log.text, testing::HasSubstr("the connection is closed"));
    const std::u32string decoded = DecodeUtf8(log.text);
    EXPECT_TRUE(std::ranges::all_of(decoded, [](char32_t c) { return c < 0x2e80; })) << log.text;
}

// A guest's device over the loopback, that says hello and then as much as a test makes it.
struct RawGuest {
    explicit RawGuest(int port) : link(Transport::Connect("127.0.0.1", port, 300000)) {
        const auto givesUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (std::optional<Transport::Notice> notice; !(notice && notice->kind == Transport::Notice::Kind::Connected) &&
                                                      std::chrono::steady_clock::now() < givesUpAt;
             notice = link->Poll()) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const NetWriter hello = NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(), std::string());
        link->Send(NetWriter()(static_cast<uint32_t>(hello.Bytes().size())).Bytes() + hello.Bytes());
    }
    void Listen() const {
        while (link->Poll()) {
        }
    }
    void Beat() const {
        const NetWriter beat = NetEnvelope::Write<NetEnvelope::Beat>(0, uint64_t{0});
        link->Send(NetWriter()(static_cast<uint32_t>(beat.Bytes().size())).Bytes() + beat.Bytes());
    }
    std::unique_ptr<Transport> link;
};

// A partner that falls off the network says nothing, and the transport would wait five minutes for it. Within twelve
// seconds the host's player is told that it is not answering, and the game waits, unless the player goes on alone: then
// the partner's slot is free at once, and another device can join.
TEST_F(HostTest, APartnerThatFallsSilentIsShownAsNotAnsweringAndTheOtherCanGoOnAlone) {
    const Ref<DisconnectUI> notice = GameScreens::disconnectUI;
    ASSERT_TRUE(notice);
    const RawGuest first(manager->ListeningPort());
    ASSERT_TRUE(RunUntil([&] {
        first.Listen();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return manager->HasGuest();
    }));
    // While it says something each second, it is answering.
    for (int second = 0; second < 11; ++second) {
        first.Beat();
        EXPECT_FALSE(RunUntil(
            [&] {
                first.Listen();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return notice->ShowsPartnerSilent();
            },
            1));
    }

    // The player holds a button of the game, the one that answers the notice, as the notice comes up: letting go of it
    // answers nothing, since it was pressed for the game. A press on the notice goes on alone.
    InputDevice& pad = InputFeed::VirtualPad();
    pad.SetButton(ControlType::Action1, true);
    const float fellSilentAt = Time::Real();
    EXPECT_TRUE(RunUntil([&] { return notice->ShowsPartnerSilent(); }, 12));
    EXPECT_LE(Time::Real() - fellSilentAt, 12);
    pad.SetButton(ControlType::Action1, false);
    RunFrames(2);
    EXPECT_TRUE(notice->ShowsPartnerSilent()) << "a press made in play went on alone";
    EXPECT_TRUE(manager->HasGuest()) << "the transport still waits for it";
    EXPECT_TRUE(TimeScaleController::paused) << "the game waits";

    pad.SetButton(ControlType::Action1, true);
    RunFrames(1);
    pad.SetButton(ControlType::Action1, false);
    RunFrames(1);
    EXPECT_FALSE(manager->HasGuest());
    EXPECT_FALSE(notice->ShowsPartnerSilent());
    RunFrames(1);
    const RawGuest second(manager->ListeningPort());
    EXPECT_TRUE(RunUntil([&] {
        second.Listen();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return manager->HasGuest();
    }));
}

TEST_F(HostTest, ReportsItsMapAgainAfterAWaitThatNeverEnded) {
    for (int load = 0; load < 2; ++load) {
        BattleServerManager::Self()->isMapCreated = false;
        GameController::DisplayLoadingScreen("DevHub");
        LoadingScreen::Instance()->FadeOut();
        EXPECT_TRUE(RunUntil([] { return BattleServerManager::Self()->isMapCreated; })) << load;
        RunSeconds(1);
        EXPECT_TRUE(LoadingScreen::loading) << "no guest has reported";
    }
}

TEST_F(HostTest, DropsMessagesWithUnknownScenesOrIndices) {
    const Ref<TransportObject> self = BattleServerManager::Self();
    const std::vector<std::string> tiers = LevelRoute::levelNameList;
    TransportObject::netSpawnItemIndex = 5;
    Net::LevelChange(self, "../../etc/passwd");
    Net::SendChangeScene(self, {.info = "../PvPArena"});
    Net::OnGameProgressChange(self, R"({"tierName": ["Fire", "../Ice"]})");
    Net::SetSkillInfo(self, {.index = 6});
    Net::SetFallState(self, -1);
    Net::SetPlayerOverdriveProgress(self, 7, 50);
    Net::SetPlayerOverdriveProgress(self, 0, 20);
    RunFrames(1);
    EXPECT_FALSE(IsChangingScene());
    EXPECT_FALSE(self->SceneDataInfo);
    EXPECT_EQ(TransportObject::netSpawnItemIndex, 5) << "a change to nowhere forgets nothing of this scene";
    EXPECT_EQ(LevelRoute::levelNameList, tiers);
    EXPECT_FALSE(self->skillInfo.isNetSend);
    EXPECT_NEAR(player->OverdriveProgress(), 20, 1);

    for (const char* change : {"DevHub", "PvPArena,Ring"}) {
        Net::SendChangeScene(self, {.info = change});
        RunFrames(1);
        EXPECT_EQ(self->SceneDataInfo.value_or(DataInfo()).info, change);
        EXPECT_EQ(TransportObject::netSpawnItemIndex, 0);
        TransportObject::netSpawnItemIndex = 5;
    }
}

}  // namespace
