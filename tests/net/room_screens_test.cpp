#include <thread>

#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/discovery.h"
#include "engine/net/net_manager.h"
#include "engine/net/wire.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/toggle.h"
#include "engine/ui/widgets/widget.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "net/rooms/create_room.h"
#include "net/rooms/join_room.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// The room screens as the title's two-player menu makes them, with discovery kept on this machine.
class RoomScreensTest : public GameTest {
protected:
    RoomScreensTest() {
        Boot();
        manager = Instantiate<BattleServerManager>("Network/SocketManager");
        manager->port = manager->networkDiscovery->port = 0;
        manager->networkDiscovery->broadcastAddress = "127.0.0.1";
        screens = Instantiate("Network/GameRoom");
        join = screens->Find<JoinRoom>("JoinRoom");
        create = screens->Find<CreateRoom>("CreateRoom");
    }

    static ServerInfoResponse Answer(const std::string& address, int64_t id, const std::string& name = "PLAYER") {
        return {.roomId = id, .url = address, .gameMode = Model_Type::pve, .name = name};
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> rooms;
        for (const CreateRoomInfo& room : join->roomInfoList)
            rooms.push_back(Format("{}#{}", room.roomAddress, room.roomId));
        return rooms;
    }
    std::string RowName(int row) const { return join->content->Child(row)->Find<Text>("roomName")->GetText(); }

    Ref<BattleServerManager> manager;
    Ref<SceneObject> screens;
    Ref<JoinRoom> join;
    Ref<CreateRoom> create;
};

TEST_F(RoomScreensTest, AnswersAreMergedByAddressAndANewRoomGoesLast) {
    join->Object().SetActive(true);
    join->OnFlushRoomInfo(Answer("10.0.0.1", 1, "Ash"));
    join->OnFlushRoomInfo(Answer("10.0.0.2", 5, "Birch"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"10.0.0.1#1", "10.0.0.2#5"}));

    // The same room again only lives longer: the row keeps what the first answer said.
    join->roomInfoList[0].autoDeleteIn = 0.5f;
    join->OnFlushRoomInfo(Answer("10.0.0.1", 1, "Renamed"));
    EXPECT_FLOAT_EQ(join->roomInfoList[0].autoDeleteIn, 3);
    EXPECT_EQ(RowName(0), "Ash");

    // A new room at a known address takes the old one's place at the end.
    join->OnFlushRoomInfo(Answer("10.0.0.1", 2, "Cedar"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"10.0.0.2#5", "10.0.0.1#2"}));
    EXPECT_EQ(RowName(1), "Cedar");
}

// A player's name comes from another device, which may give anything: the room screens show it as it stands, their
// markup unread, on one line and cut to what they show whole, never turned away. A name of markup coloured the rows
// and the waiting panels' names and lost its tags, and one of three hundred letters ran out of the window.
TEST_F(RoomScreensTest, ANameFromAnotherDeviceShowsAsPlainTextCutToItsLength) {
    join->Object().SetActive(true);
    const std::vector<std::pair<std::string, std::string>> names = {
        {"<color=#ff0000>Ash</color>", "<color=#ff0000>Ash</"},
        {"<b>Ash</b>", "<b>Ash</b>"},
        {std::string(300, 'W'), std::string(20, 'W')},
        {"Ash\nBirch\tCedar", "Ash Birch Cedar"},
        {"Фонарщик Фонарщик Фонарщик", "Фонарщик Фонарщик Фо"},
        {"点灯人点灯人点灯人点灯人点灯人点灯人点灯人", "点灯人点灯人点灯人点灯人点灯人点灯人点灯"},
        {"등불지기 点灯夫 Laternenträger", "등불지기 点灯夫 Laternenträ"},
    };
    int64_t id = 1;
    for (const auto& [given, shown] : names) {
        join->OnFlushRoomInfo(Answer("10.0.0.1", id++, given));
        const Ref<Text> row = join->content->Child(0)->Find<Text>("roomName");
        EXPECT_EQ(row->GetText(), shown) << given;
        EXPECT_EQ(row->Block().Glyphs().size(), DecodeUtf8(shown).size()) << given << ": each character drawn";
    }
    create->Object().SetActive(true);
    for (const Ref<Text>& label :
         {create->roomText, create->hostName, create->clientName, join->hostName, join->clientName}) {
        label->SetText("<b>Ash</b>");
        EXPECT_EQ(label->Block().Glyphs().size(), 10) << label->Object().Path();
    }
}

TEST_F(RoomScreensTest, RoomsExpireOneAStepAndTheSelectionWrapsRound) {
    join->Object().SetActive(true);
    for (int id = 1; id <= 3; ++id) join->OnFlushRoomInfo(Answer(Format("10.0.0.{}", id), id));

    join->SelectNextRoom(-1);
    EXPECT_EQ(join->currentSelectIndex, 2) << "up from the first row is the last";
    join->SelectNextRoom(1);
    EXPECT_EQ(join->currentSelectIndex, 0) << "down from the last row is the first";

    join->roomInfoList[0].autoDeleteIn = join->roomInfoList[1].autoDeleteIn = 0.001f;
    join->FixedUpdate();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"10.0.0.2#2", "10.0.0.3#3"}));
    join->FixedUpdate();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"10.0.0.3#3"}));

    join->Object().SetActive(false);
    EXPECT_TRUE(join->roomInfoList.empty());
}

TEST_F(RoomScreensTest, AnOpenRoomAdvertisesItsPasswordOnlyAsAFlag) {
    create->Object().SetActive(true);
    create->passwordInput->SetValue("abc");
    create->encryptOpen->Click();
    create->passwordYes->Click();
    EXPECT_EQ(create->isEncrypt, Encrypt::close) << "three characters are too few";
    EXPECT_FALSE(create->passwordWarning->GetText().empty());

    create->passwordInput->SetValue("abcd");
    create->passwordYes->Click();
    ASSERT_EQ(create->isEncrypt, Encrypt::open);
    create->Create();
    EXPECT_TRUE(BattleServerManager::IsHost());
    const ServerInfoResponse advertised = manager->networkDiscovery->ProcessRequest();
    EXPECT_TRUE(advertised.hasPassword);
    EXPECT_EQ(advertised.password, "");
    EXPECT_EQ(manager->password, "abcd");

    create->Cancel();
    EXPECT_FALSE(BattleServerManager::IsNetworked());
}

// Begin turns on only once the guest has pressed Ready, and the waiting room says which of the two it waits on.
TEST_F(RoomScreensTest, TheHostsWaitingRoomSaysWhetherTheGuestIsReady) {
    create->Object().SetActive(true);
    create->Create();
    const Ref<Text> status = create->waitStatus;
    RunFrames(1);
    EXPECT_EQ(status->GetText(), "") << "no guest yet: the guest's row says so";

    const Ref<TransportObject> guest = MakeObjectWith<TransportObject>();
    manager->ClientObject = guest;
    RunFrames(1);
    EXPECT_FALSE(create->startBtn->Interactable());
    EXPECT_EQ(status->GetText(), TextManager::GetUIText("twoPlayerMode-waitForGuestReady"));

    guest->IsReady = true;
    RunFrames(1);
    EXPECT_TRUE(create->startBtn->Interactable());
    EXPECT_EQ(status->GetText(), TextManager::GetUIText("twoPlayerMode-guestIsReady"));

    manager->ClientObject = nullptr;
    RunFrames(1);
    EXPECT_FALSE(create->startBtn->Interactable()) << "the guest left";
    EXPECT_EQ(status->GetText(), "");
    create->Cancel();
}

// A host that knows its room's password; the guest's screen has only the answers of discovery, which carry none.
class RoomWithPassword : public NetManager {
private:
    bool Accepts(const std::string& given) const override { return given == "abcd"; }
};

// Frames take no real time, but datagrams do.
bool Eventually(const std::function<bool()>& condition) {
    return RunUntil([&] { return condition() || (std::this_thread::sleep_for(std::chrono::milliseconds(1)), false); },
                    60.0f);
}

// Another device's room on this machine, which answers every ask.
class AnsweringRoom : public NetDiscovery {
protected:
    void WriteRequest(NetWriter&) override {}
    bool Answer(NetReader& request, NetWriter& answer) override {
        request.Read<std::optional<ServerInfoRequest>>();
        answer(std::optional(ServerInfoResponse{.roomId = 4, .gameMode = Model_Type::pve, .name = "Ash"}));
        return true;
    }
    void ReadAnswer(NetReader&, const std::string&) override {}
};

// Refresh empties the list and asks again at once: a room that goes on answering is back with its first answer, not
// after the next expiry; one that has gone silent stays away.
TEST_F(RoomScreensTest, RefreshListsAgainAtOnceTheRoomsThatStillAnswer) {
    const Ref<AnsweringRoom> room = MakeObjectWith<AnsweringRoom>();
    room->handshake = manager->networkDiscovery->handshake;
    room->port = 0;
    ASSERT_TRUE(room->AdvertiseServer());
    manager->networkDiscovery->port = room->BoundPort();
    // Only the asks of opening the screen and of Refresh, none of the later ones.
    manager->networkDiscovery->requestInterval = 1e6f;
    join->Object().SetActive(true);
    const auto ashShown = [&] { return join->content->Child(0)->IsActiveSelf() && RowName(0) == "Ash"; };
    ASSERT_TRUE(Eventually(ashShown));
    join->OnFlushRoomInfo(Answer("10.0.0.9", 7, "Silent"));
    ASSERT_EQ(Listed(), (std::vector<std::string>{"127.0.0.1#4", "10.0.0.9#7"}));

    join->RefreshBtn->Click();
    EXPECT_FALSE(join->content->Child(0)->IsActiveSelf());
    ASSERT_TRUE(Eventually(ashShown));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"127.0.0.1#4"}));
    EXPECT_TRUE(join->content->Child(0)->Get<Toggle>()->IsOn()) << "the first row is chosen again";
}

TEST_F(RoomScreensTest, TheHostDecidesOnTheTypedPasswordAndARefusalAsksAgainWithTheWarning) {
    const Ref<RoomWithPassword> host = MakeObjectWith<RoomWithPassword>();
    host->port = 0;
    ASSERT_TRUE(host->StartHost());
    manager->port = host->ListeningPort();
    const ServerInfoResponse answer = {
        .roomId = 9, .url = "127.0.0.1", .encrypt = Encrypt::open, .name = "Ash", .hasPassword = true};
    join->Object().SetActive(true);
    join->OnFlushRoomInfo(answer);
    RunFrames(1);
    join->joinBtn->Click();
    ASSERT_TRUE(RunUntil([&] { return join->passwordPanel->IsActiveSelf(); }, 3));
    EXPECT_EQ(join->passwordTipsWarning->GetText(), "");

    join->passwordInput->SetValue("zzzz");
    join->passwordYes->Click();
    ASSERT_TRUE(Eventually([&] { return manager->LastFarewell() == NetFarewell::Refused; }));
    RunFrames(1);
    EXPECT_TRUE(join->passwordPanel->IsActiveSelf()) << "asked again";
    const std::string warning = TextManager::GetUIText("twoPlayerMode-PasswordError");
    EXPECT_FALSE(warning.empty());
    EXPECT_EQ(join->passwordTipsWarning->GetText(), warning);
    EXPECT_EQ(join->passwordInput->Value(), "");
    EXPECT_FALSE(BattleServerManager::IsNetworked());

    join->OnFlushRoomInfo(answer);
    join->passwordInput->SetValue("abcd");
    join->passwordYes->Click();
    ASSERT_TRUE(Eventually([] { return BattleServerManager::IsClient(); }));
    RunFrames(1);
    EXPECT_FALSE(join->connectWaitPanel->IsActiveSelf());
    EXPECT_TRUE(join->waitPanel->IsActive());
    manager->StopClient();
}

}  // namespace
