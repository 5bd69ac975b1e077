#include "net/udp/udp_socket.h"

#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/build_messages.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "net/records.h"
#include "net/udp/udp_message_layer.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

using UdpSocketTest = GameTest;

// The older room layer's socket is one for the process; while it exists, the game takes its side of that layer.
TEST_F(UdpSocketTest, TheFirstSocketStaysAndTheGameTakesItsRules) {
    EnterScene();
    SpawnPlayer();
    const Ref<Enemy> before = Instantiate<Enemy>("Enemies/Summoner", {.position = Vec2(4, 0)});
    RunFrames(2);
    EXPECT_FALSE(UdpSocket::Instance());
    EXPECT_TRUE(before->AvailableSkills().contains("SummonShootOrbs"));

    const Ref<UdpSocket> first = SceneObject::Create("SocketManager")->Add<UdpSocket>();
    const Ref<UdpSocket> second = SceneObject::Create("SocketManager")->Add<UdpSocket>();
    RunFrames(1);
    EXPECT_EQ(UdpSocket::Instance(), first);
    EXPECT_FALSE(second) << "a second socket removes itself";
    EXPECT_EQ(GameDataManager::gameSettings.ifAttack, AttackEnum::DontAutoAttack);

    EnterScene();
    ASSERT_TRUE(first) << "it lasts through scene loads";
    const Ref<Enemy> after = Instantiate<Enemy>("Enemies/Summoner", {.position = Vec2(4, 0)});
    RunFrames(2);
    EXPECT_TRUE(after->AvailableSkills().contains("SummonChargeOrbs"));
    EXPECT_FALSE(after->AvailableSkills().contains("SummonShootOrbs"));
}

// The older layer's host sends every player to the survival room that the guest names, but never beyond any scene,
// where the wire refuses a place and the cell that the player stood on would overflow.
TEST_F(UdpSocketTest, TheHostTakesASurvivalRoomsPlaceOnlyWithinAnyScene) {
    EnterScene();
    const Ref<Player> player = SpawnPlayer();
    const Ref<UdpSocket> socket = SceneObject::Create("SocketManager")->Add<UdpSocket>();
    RunFrames(1);
    const auto named = [&](std::string place) {
        player->reqTeleLocation = {};
        UdpServer::Instance().SetServerRec({.info = place, .cMD_Type = CMD_type::survival});
        BuildMessages::SocketRecSurvivalRoom();
        return player->reqTeleLocation;
    };
    EXPECT_EQ(named(R"({"x": 5, "y": -3})"), Vec2(5, -3));
    EXPECT_EQ(named(R"({"x": 5, "y": 3e9})"), Vec2::Zero);
    EXPECT_EQ(named(R"({"x": -1e30, "y": 3})"), Vec2::Zero);
    socket->Object().Destroy();
}
