#include <gmock/gmock.h>

#include <algorithm>

#include "engine/base/strings.h"
#include "engine/scene/template.h"
#include "game/text/text_manager.h"
#include "net/player_sync.h"
#include "net/room_discovery.h"
#include "player/player.h"
#include "services/start/loading_screen.h"
#include "support/game_fixture.h"
#include "support/log_recorder.h"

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
        manager->networkDiscovery->response.roomid = 42;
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
    const std::vector<std::string> tiers = GameController::levelNameList;
    TransportObject::netSpawnItemIndex = 5;
    Net::LevelChange(self, "../../etc/passwd");
    Net::SendChangeScene(self, {.info = "../PvPArena"});
    Net::OnGameProgressChange(self, R"({"tierName": ["Fire", "../Ice"]})");
    Net::SetSkillInfo(self, {.index = 6});
    Net::SetFallState(self, -1);
    Net::SetPlayerOverdriveProgress(self, 7, 50);
    Net::SetPlayerOverdriveProgress(self, 0, 20);
    RunFrames(1);
    EXPECT_FALSE(GameController::IsChangingScene());
    EXPECT_FALSE(self->SceneDataInfo);
    EXPECT_EQ(TransportObject::netSpawnItemIndex, 5) << "a change to nowhere forgets nothing of this scene";
    EXPECT_EQ(GameController::levelNameList, tiers);
    EXPECT_FALSE(self->skillinfo.isNetSend);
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
