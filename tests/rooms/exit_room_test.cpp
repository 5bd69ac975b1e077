#include "rooms/exit/exit_room.h"

#include "core/core.h"
#include "enemies/enemy.h"
#include "level/room/room.h"
#include "player/player.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/exit/mini_boss_altar.h"
#include "rooms/portals/portal.h"
#include "rooms/survival/barriers.h"
#include "rooms/survival/enemy_factory.h"
#include "rooms/survival/survival_room.h"
#include "support/game_fixture.h"

using ExitRoomTest = GameTest;

TEST_F(ExitRoomTest, TheCircleLocksTheRoomAndWinningBringsAChestAndTheExit) {
    EnterScene("Fire");
    const Ref<Player> player = GameController::ActivePlayer(0) ? Ref(GameController::ActivePlayer(0)) : SpawnPlayer();
    player->health->invulnerable = true;
    const auto circle = MiniBossActivationCircle::currentMiniBossActivationCircle;
    const auto handler = circle->GetInParents<ExitRoomEventHandler>();
    player->SetPosition(circle->Position());
    RunFrames(10);
    circle->Activate(false);
    RunFrames(300);
    const Ref<SurvivalRoom> fight = handler->currentSRoom;
    ASSERT_TRUE(fight->triggered);
    EXPECT_FALSE(fight->roomCleared);
    EXPECT_TRUE(fight->GetInChildren<GateUnit>());

    for (const auto& factory : fight->enemyFactories) {
        for (const auto& enemy : *factory->spawnedEnemies) {
            if (enemy) enemy->health->TakeDie();
        }
    }
    RunFrames(600);
    EXPECT_TRUE(handler->exitSpawned);
    EXPECT_FALSE(fight->GetInChildren<GateUnit>());
    EXPECT_TRUE(fight->roomScript->GetInChildren<Portal>());
    EXPECT_TRUE(handler->GetInChildren<TreasureChest>());
}

TEST_F(ExitRoomTest, APortalMovesThePlayerAndReleasesItEvenIfSwitchedOffMeanwhile) {
    const Ref<Player> player = SpawnPlayer();
    const auto portal = Globals::ChaosInst<Portal>(Portal::Template(), nullptr, Vec2(5, 0));
    portal->targetLocation = {-10, 4};
    RunFrames(30);
    player->SetPosition({5, 0});
    RunFrames(5);
    portal->SetPortalStatus(false);
    RunFrames(200);
    EXPECT_LT(Distance(player->Position(), {-10, 3}), 0.1f);
    EXPECT_TRUE(player->IsAvailable());
}
