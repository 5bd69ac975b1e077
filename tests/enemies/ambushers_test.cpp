// The enemies that wait where they stand: the coffin, the mimics and the turret.

#include "attacks/projectiles/fire/fireballs.h"
#include "enemies/enemy.h"
#include "enemies/uniques/coffins.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

using Ambushers = EnemyTest;

// The two starts fall either side of the cap: from 4 units the coffin should cover about 4 and
// land on its target, and from 8.75 about 7, stopping some 1.75 short.
TEST_F(Ambushers, ACoffinLeapsAtMostSevenUnitsTowardsItsTarget) {
    for (const float distance : {4.0f, 8.75f}) {
        const Ref<Coffin> coffin = SpawnEnemy("Coffin", {distance, 0})->Get<Coffin>();
        ASSERT_TRUE(RunUntil([&] { return coffin->isJumping; }));
        ASSERT_TRUE(RunUntil([&] { return !coffin->isJumping; }, 1));
        const float leap = distance - coffin->Position().x;
        EXPECT_NEAR(leap, std::min(distance, 7.0f), 0.6f) << "from " << distance;
        coffin->DestroyObject();
        RunSeconds(1);
        // The distances are measured from the origin, so a player who was moved in one round would
        // spoil the measure of the next.
        player->SetPosition({});
    }
}

// It lands on a player who stands still rather than shoving her out from under its blow on the way down.
TEST_F(Ambushers, ACoffinThatLeapsOntoAPlayerStandingStillHitsHer) {
    const Ref<Coffin> coffin = SpawnEnemy("Coffin", {4, 0})->Get<Coffin>();
    ASSERT_TRUE(RunUntil([&] { return coffin->isJumping; }));
    ASSERT_TRUE(RunUntil([&] { return !coffin->isJumping; }, 1));
    EXPECT_TRUE(RunUntil([&] { return PlayerHealthLost() > 0; }, 0.5f));
    EXPECT_EQ(PlayerHealthLost(), 22);
}

TEST_F(Ambushers, AMimicPassesForAChestForItsFirstMoments) {
    const Ref<Enemy> mimic = SpawnEnemy("MimicEnemy", {3, 0});
    RunSeconds(2.25f);
    // Idle at 2.25 s and attacking within 1.5 s more, it has to give itself away at some point
    // between 2.25 and 3.75 s.
    EXPECT_TRUE(mimic->IsInState("Idle"));
    EXPECT_EQ(PlayerHealthLost(), 0);
    EXPECT_TRUE(Reaches(mimic, "Attack", 1.5f));
}

TEST_F(Ambushers, ATurretWarnsFiresOnceAndRests) {
    const Ref<Enemy> turret = SpawnEnemy("EnemyTurret", {6, 0});
    const auto shots = [] { return std::ssize(Scenes::FindComponents<EnemyFireball>()); };
    ASSERT_TRUE(Reaches(turret, "Attack", 2));
    // Together the two waits place the shot between 0.7 and 0.85 s after the attack begins.
    RunSeconds(0.7f);
    EXPECT_EQ(shots(), 0) << "it fires before its warning is over";
    RunSeconds(0.15f);
    EXPECT_EQ(shots(), 1);
    // The first fireball has to be gone before the rest can be timed, since a new shot is noticed
    // by a count above zero.
    ASSERT_TRUE(RunUntil([&] { return shots() == 0; }, 2));
    EXPECT_FALSE(RunUntil([&] { return shots() > 0; }, 1.25f)) << "it does not rest";
    EXPECT_TRUE(RunUntil([&] { return shots() > 0; }, 2));
    EXPECT_GT(PlayerHealthLost(), 0);
}
