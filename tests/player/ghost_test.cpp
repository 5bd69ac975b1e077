#include "player/ghost.h"

#include "core/combat/health.h"
#include "engine/input/input_feed.h"
#include "player/player.h"
#include "relics/pickups/item_spawner.h"
#include "support/game_fixture.h"

namespace {

class GhostTest : public GameTest {
protected:
    void SetUp() override {
        partner = SpawnPlayer({-4, 0});
        fallen = SpawnPlayer({4, 0});
        Kill(*fallen);
        ghost = Ghost::currentGhost;
        ASSERT_TRUE(ghost);
    }
    static void Kill(Player& player) {
        player.health->SetCurrentHealthValue(0);
        player.fsm->ChangeState("Dead");
        RunFrames(3);
    }
    static void TapInteract() {
        InputFeed::TapKey(KeyCode::F);
        RunFrames(5);
    }

    Ref<Player> partner, fallen;
    Ref<Ghost> ghost;
};

}  // namespace

TEST_F(GhostTest, RevivesItsPlayerOnlyWithAllItsSouls) {
    ghost->ModifySoulCount(ghost->soulRequired - 1);
    TapInteract();
    ASSERT_TRUE(fallen->IsDead());
    GameController::itemSpawner->SpawnItem(PickupPool::SoulPowerup, ghost->Position());
    ASSERT_TRUE(RunUntil([&] { return ghost->resurrect; }, 10));
    TapInteract();
    EXPECT_FALSE(ghost);
    EXPECT_FALSE(fallen->IsDead());
    EXPECT_NEAR(fallen->health->HealthPercentage(), 0.25f, 0.01f);
    EXPECT_TRUE(GameController::ghosts.empty());
}

TEST_F(GhostTest, IsSteeredAndKeptOnALeash) {
    partner->SetEnabled(false);
    InputFeed::VirtualPad().SetLeftStick({0, 1});
    RunFrames(30);
    EXPECT_NEAR(ghost->Position().y, 3, 1.5f);
    InputFeed::VirtualPad().SetLeftStick({});
    RunFrames(60);

    ghost->SetPosition(partner->Position() + Vec2(11, 0));
    RunFrames(30);
    EXPECT_NEAR(ghost->Position().x - partner->Position().x, 11, 0.1f);
    ghost->SetPosition(partner->Position() + Vec2(12.5f, 0));
    RunFrames(60);
    EXPECT_LT(ghost->Position().x - partner->Position().x, 10);
}

TEST_F(GhostTest, LeavesWithoutARevivalWhenThePartnerFalls) {
    ghost->ModifySoulCount(ghost->soulRequired);
    InputFeed::VirtualPad().SetButton(ControlType::Action4, true);
    RunFrames(30);
    EXPECT_TRUE(ghost->IsInState("Dance"));
    Kill(*partner);
    EXPECT_FALSE(ghost);
    EXPECT_TRUE(fallen->IsDead());
}
