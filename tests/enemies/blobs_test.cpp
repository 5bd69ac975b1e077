/*
 * Strikes blobs down with heavy blows, lets the scene run while they split, and counts the blobs
 * that are then found. The number of children follows the difficulty, which is set before the
 * spawn. The elite is also watched through its health bar and its attack clip, and its brood is
 * beaten round by round until the elite itself goes.
 */
#include "enemies/uniques/blobs.h"

#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"
#include "ui/hud/world_bars.h"

using Blobs = EnemyTest;

TEST_F(Blobs, SplitByTheDifficultyAndLeaveTheirLootToTheChildren) {
    for (const auto& [difficulty, children] : {std::pair{0, 0}, {1, 2}, {2, 3}}) {
        SetDifficulty(difficulty);
        const Ref<Enemy> blob = Enemy::Spawn("Blob", {14, 0});
        RunFrames(2);
        // At difficulty 0 there are no children to take the loot, so the blob drops it itself.
        // With 2 or 3 children it leaves it to them.
        EXPECT_EQ(blob->dropLoot, children == 0);
        Strike(*blob, PlayerHit(1000));
        RunSeconds(1);
        const auto minis = Scenes::FindComponents<Blob>();
        EXPECT_EQ(std::ssize(minis), children) << "at difficulty " << difficulty;
        for (const Ref<Blob>& mini : minis) {
            EXPECT_TRUE(mini->isMini && mini->dropLoot && !mini->divide && !mini->countDeathInStats);
            // Minis left standing would be counted again in the next round.
            mini->DestroyObject();
        }
    }
}

TEST_F(Blobs, TheEliteBlobsBarIsCentredBelowIt) {
    const Ref<Enemy> elite = SpawnEnemy("SuperBlob", {14, 0});
    const Ref<HealthBar> bar = Scenes::FindComponent<HealthBar>();
    ASSERT_TRUE(bar && bar->parentTrans == &elite->Object());
    // A span from 0.4 to 0.6 has its middle at 0.5, and a top edge at 0.48 lies just under the
    // middle of the height.
    const Anchor& span = bar->Find<Image>("BarImage")->GetLayout().GetAnchor();
    EXPECT_FLOAT_EQ(span.min.x, 0.4f);
    EXPECT_FLOAT_EQ(span.max.x, 0.6f);
    EXPECT_FLOAT_EQ(span.min.y, 0.46f);
    EXPECT_FLOAT_EQ(span.max.y, 0.48f);
}

// A leap is a play of "Attack"; one that strikes is the last before it rests.
TEST_F(Blobs, TheEliteLeapsThreeTimesUnlessALeapStrikes) {
    // The round without a strike has to come first: health lost is a running total, so after a
    // strike its check for no loss would fail.
    for (const bool canStrike : {false, true}) {
        player->SetPosition({});
        const Ref<Enemy> elite = SpawnEnemy("SuperBlob", {6, 0});
        if (!canStrike) elite->attack->collider->SetEnabled(false);
        ASSERT_TRUE(Reaches(elite, "Attack"));
        // The clip is already playing here, so the first leap is counted at the start.
        int leaps = 1;
        float clipTime = 0;
        EXPECT_TRUE(RunUntil(
            [&] {
                // The clip's time falls only when it starts over, say from 0.9 to 0.05, so a fall
                // during "Attack" is a new leap. Two falls make three leaps.
                const float before = std::exchange(clipTime, GetAnimTime(elite->anim));
                leaps += elite->anim->IsPlaying("Attack") && clipTime < before;
                return elite->anim->IsPlaying("IdleDown");
            },
            12))
            << "it never rests";
        EXPECT_EQ(leaps, canStrike ? 1 : 3) << (canStrike ? "when it strikes" : "in the clear");
        EXPECT_EQ(PlayerHealthLost() > 0, canStrike);
        elite->DestroyObject();
        RunFrames(1);
    }
}

TEST_F(Blobs, TheEliteIsBeatenOnlyWhenItsWholeBroodIs) {
    SetDifficulty(1);
    const Ref<Enemy> elite = SpawnEnemy("SuperBlob", {14, 0});
    Strike(*elite, PlayerHit(5000));
    RunSeconds(2);
    const auto brood = Scenes::FindComponents<Blob>();
    ASSERT_EQ(std::ssize(brood), 16);  // With the elite itself.
    for (const Ref<Blob>& blob : brood) {
        if (blob == elite.Get()) continue;
        EXPECT_TRUE(blob->summoned && blob->divide && !blob->isMini && !blob->dropLoot);
        EXPECT_EQ(blob->parentSummoner, &elite->Object());
    }
    // Struck blobs may split again, so the scene is searched afresh each round. The elite is left
    // alone, as are blobs already dying, and six rounds of 1.5 s bound the wait.
    for (int round = 0; round < 6 && elite; ++round) {
        EXPECT_TRUE(elite) << "it is gone with blobs still about";
        for (const Ref<Blob>& blob : Scenes::FindComponents<Blob>()) {
            if (blob != elite.Get() && !blob->IsInState("Dead")) Strike(*blob, PlayerHit(5000));
        }
        RunSeconds(1.5f);
    }
    EXPECT_FALSE(elite) << "it outlives its brood";
    EXPECT_TRUE(Scenes::FindComponents<Blob>().empty());
}
