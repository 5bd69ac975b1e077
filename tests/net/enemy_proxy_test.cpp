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

// The host's elite has begun to summon before this device's copy of it has come into being.
TEST_F(EnemyProxyTest, ACopyMadeLateTakesUpTheStateThatTheHostsEnemyIsIn) {
    const auto manager = BattleServerManager::Instance();
    const Ref<NetEnemyController> hosts = proxy->Manager()->Spawn(manager->enemyCtrl)->Get<NetEnemyController>();
    hosts->isP2Connect = true;
    ASSERT_TRUE(Eventually(
        [&] { return manager->FindObject(2) && manager->FindObject(2)->Get<NetEnemyController>()->isP2Connect; }));
    manager->FindObject(2)->Get<NetEnemyController>()->trackName = "SuperSummoner";
    hosts->OnSetNextState("SuperSummonerOrbMinion");
    RunFrames(10);

    const Ref<Enemy> summoner = Enemy::Spawn("SuperSummoner", {3, 0});
    ASSERT_TRUE(Eventually([&] { return summoner->fsm->isNetEnemy; }));
    EXPECT_TRUE(summoner->IsInState("SuperSummonerOrbMinion"));
    const auto isOrb = [](const Ref<SceneObject>& object) { return object && object->Get<Enemy>()->summoned; };
    EXPECT_TRUE(Eventually([&] { return std::ranges::count_if(GameController::enemies, isOrb) == 7; }));
}

// The host's new floor sent its proxies while this device was still leaving the last scene, and they went with it: the
// floor's enemies here were never bound, and stood on unhurt after the host had killed them.
TEST_F(EnemyProxyTest, AProxyThatArrivesDuringASceneChangeBindsInTheNewScene) {
    const auto manager = BattleServerManager::Instance();
    proxy->Manager()->Object().SurviveLoads();
    GameController::LoadLevel("DevHub");
    RunFrames(1);
    ASSERT_TRUE(GameController::IsChangingScene());
    const Ref<NetEnemyController> hosts = proxy->Manager()->Spawn(manager->enemyCtrl)->Get<NetEnemyController>();
    hosts->Object().SurviveLoads();
    hosts->isP2Connect = true;
    ASSERT_TRUE(Eventually([&] { return manager->FindObject(2) != nullptr; }));
    manager->FindObject(2)->Get<NetEnemyController>()->trackName = "Knight";

    FinishSceneChange();
    const Ref<Enemy> knight = Enemy::Spawn("Knight", {4, 0});
    EXPECT_TRUE(Eventually([&] { return knight->fsm->isNetEnemy; }));
    hosts->position = Vec3(12, 0, 0);
    EXPECT_TRUE(Eventually([&] { return Distance(knight->Position(), {12, 0}) < 0.1f; }));
}

}  // namespace
