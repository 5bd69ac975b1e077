#include "enemies/uniques/blobs.h"

#include "support/enemy_fixture.h"

using Blobs = EnemyTest;

TEST_F(Blobs, SplitByTheDifficultyAndLeaveTheirLootToTheChildren) {
    for (const auto& [difficulty, children] : {std::pair{0, 0}, {1, 2}, {2, 3}}) {
        SetDifficulty(difficulty);
        const Ref<Enemy> blob = Enemy::Spawn("Blob", {14, 0});
        RunFrames(2);
        EXPECT_EQ(blob->dropLoot, children == 0);
        Strike(*blob, PlayerHit(1000));
        RunSeconds(1);
        const auto minis = Scenes::FindComponents<Blob>();
        EXPECT_EQ(std::ssize(minis), children) << "at difficulty " << difficulty;
        for (const Ref<Blob>& mini : minis) {
            EXPECT_TRUE(mini->isMini && mini->dropLoot && !mini->divide && !mini->countDeathInStats);
            mini->DestroyObject();
        }
    }
}
