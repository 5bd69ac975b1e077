#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using Critters = EnemyTest;

// Only feet count for a player; any part of an enemy does. A rat is spared for its first quarter of a second.
TEST_F(Critters, AStepOrAnEnemysTouchKillsACritter) {
    const Ref<Enemy> spared = SpawnEnemy("Rat", {0, 0.1f});
    RunSeconds(0.1f);
    EXPECT_FALSE(spared->IsInState("Dead")) << "trodden on at once";
    spared->DestroyObject();

    for (const bool byEnemy : {false, true}) {
        const Ref<Enemy> victim = SpawnEnemy("Rat", {6, byEnemy ? -6.0f : 6.0f});
        RunSeconds(0.3f);
        victim->canMove = false;
        if (byEnemy) {
            const Ref<Enemy> knight = SpawnEnemy("Knight", victim->Position() + Vec2(3, 0));
            knight->SetPosition(victim->Position());
        } else {
            player->SetPosition(victim->Position());
        }
        EXPECT_TRUE(RunUntil([&] { return !victim || victim->IsInState("Dead"); }, 0.5f))
            << (byEnemy ? "an enemy" : "the player") << " walks over it";
    }
}

TEST_F(Critters, ADoveFliesOffFromAnyoneNearAndIsGoneSoonAfter) {
    const Ref<Enemy> dove = SpawnEnemy("Dove", {3, 1});
    ASSERT_TRUE(Reaches(dove, "Fly", 0.5f));
    RunSeconds(0.5f);
    EXPECT_GT(dove->Position().x, 3) << "away from the player";
    EXPECT_GT(dove->Position().y, 1);
    EXPECT_FALSE(Contains(Roster::enemies, &dove->Object()));
    EXPECT_TRUE(RunUntil([&] { return !dove; }, 6.1f));
}

}  // namespace
