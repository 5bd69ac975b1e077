#include "net/udp/udp_socket.h"

#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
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
