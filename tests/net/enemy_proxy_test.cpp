#include "net/enemy_proxy.h"

#include <thread>

#include "core/core.h"
#include "enemies/enemy.h"
#include "net/player_sync.h"
#include "net/room_discovery.h"
#include "support/game_fixture.h"

namespace {

// The real game as a guest of a bare host, which has one proxy and no game of its own.
class EnemyProxyTest : public GameTest {
protected:
    void SetUp() override {
        EnterScene();
        const Ref<NetManager> host = MakeObjectWith<NetManager>();
        host->port = 0;
        host->StartHost();
        const auto guest = Instantiate<BattleServerManager>("Network/SocketManager");
        guest->networkAddress = "127.0.0.1";
        guest->port = host->ListeningPort();
        guest->StartClient();
        proxy = host->Spawn(guest->enemyCtrl)->Get<NetEnemyController>();
        proxy->isP2Connect = true;
        proxy->HealthValue = 100;
        ASSERT_TRUE(Eventually([&] { return guest->FindObject(1) != nullptr; }));

        enemy = Enemy::Spawn("Knight", {0, 0});
        guest->FindObject(1)->Get<NetEnemyController>()->trackName = "Knight";
        ASSERT_TRUE(Eventually([&] { return enemy->fsm->isNetEnemy; }));
    }

    static bool Eventually(const std::function<bool()>& condition) {
        return RunUntil(
            [&] { return condition() || (std::this_thread::sleep_for(std::chrono::milliseconds(1)), false); }, 60);
    }

    Ref<NetEnemyController> proxy;
    Ref<Enemy> enemy;
};

TEST_F(EnemyProxyTest, TheGuestsCopyFollowsPlaceHealthAndRemoval) {
    proxy->position = Vec3(12, 0, 0);
    proxy->HealthValue = 40;
    EXPECT_TRUE(Eventually([&] { return enemy->health->CurrentHealthValue() == 40; }));
    EXPECT_NEAR_VEC2(enemy->Position(), Vec2(12, 0), 0.01f);
    proxy->DestroyObject();
    EXPECT_TRUE(Eventually([&] { return !enemy; }));
}

TEST_F(EnemyProxyTest, AStateThatTheEnemyLacksIsPassedOver) {
    proxy->OnSetNextState("NoSuchState");
    proxy->OnSetNextState("Hurt");
    EXPECT_TRUE(Eventually([&] { return enemy->IsInState("Hurt"); }));
}

}  // namespace
