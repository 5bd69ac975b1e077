/*
 * Checks the colossus, SuperMovingStatue: where its health bar sits, and when its ground slam can
 * hurt. The slam is live while the collider of its attack box is enabled, so the tests watch that
 * collider instead of waiting for the player to be hit. BeginSlam spawns the colossus close to the
 * player and returns once the slam state is entered, which is the zero of the times measured.
 */
#include "enemies/uniques/moving_statue.h"

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"
#include "ui/hud/world_bars.h"

namespace {

class Statues : public EnemyTest {
protected:
    // The colossus beside the player, once its slam has begun.
    Ref<SuperMovingStatue> BeginSlam() {
        const Ref<Enemy> enemy = SpawnEnemy("SuperMovingStatue", {2, 0});
        const Ref<SuperMovingStatue> colossus = enemy->Get<SuperMovingStatue>();
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure.
        EXPECT_TRUE(Reaches(enemy, "SuperGolemSlam"));
        return colossus;
    }
    static bool SlamIsLive(const SuperMovingStatue& colossus) {
        return colossus.groundSlamAttackBox->Get<Collider>()->Enabled();
    }
};

TEST_F(Statues, TheColossusBarIsCentredBelowIt) {
    const Ref<Enemy> colossus = SpawnEnemy("SuperMovingStatue", {14, 0});
    const Ref<HealthBar> bar = Scenes::FindComponent<HealthBar>();
    ASSERT_TRUE(bar && bar->parentTrans == &colossus->Object());
    const Anchor& span = bar->Find<Image>("BarImage")->GetLayout().GetAnchor();
    // Anchors are fractions of the parent: 0.4 to 0.6 has its middle at 0.5, and 0.46 to 0.48 lies
    // just under half the height.
    EXPECT_FLOAT_EQ(span.min.x, 0.4f);
    EXPECT_FLOAT_EQ(span.max.x, 0.6f);
    EXPECT_FLOAT_EQ(span.min.y, 0.46f);
    EXPECT_FLOAT_EQ(span.max.y, 0.48f);
}

// Struck from 1.25 s to 1.5 s after it begins, at any difficulty, and gone from the skill at 3.25 s.
TEST_F(Statues, TheSlamStrikesOnlyInItsWindow) {
    for (const int difficulty : {0, 4}) {
        SetDifficulty(difficulty);
        const Ref<SuperMovingStatue> colossus = BeginSlam();
        ASSERT_TRUE(colossus);
        struct Moment {
            float at;
            bool live;
        };
        float elapsed = 0;
        // The moments count from the start of the slam, so each step runs only the difference:
        // 1.35 - 1.15 = 0.2 s.
        for (const auto [at, live] : {Moment{1.15f, false}, {1.35f, true}, {1.6f, false}, {3.1f, false}}) {
            RunSeconds(at - elapsed);
            elapsed = at;
            EXPECT_EQ(SlamIsLive(*colossus), live) << "at " << at << " s, difficulty " << difficulty;
        }
        EXPECT_TRUE(colossus->IsInState("SuperGolemSlam"));
        // From 3.1 s to 3.35 s, just past the end of the skill.
        RunSeconds(0.25f);
        EXPECT_FALSE(colossus->IsInState("SuperGolemSlam"));
        colossus->DestroyObject();
        RunFrames(1);
    }
}

TEST_F(Statues, FrozenInTheStrikeTheColossusLeavesNoLiveSlamBehind) {
    const Ref<SuperMovingStatue> colossus = BeginSlam();
    ASSERT_TRUE(colossus);
    // The freeze has to come while the collider is on, or finding it off afterwards would show
    // nothing.
    ASSERT_TRUE(RunUntil([&] { return SlamIsLive(*colossus); }, 2));
    AttackInfo frost = PlayerHit(1);
    // A chance of 1 leaves nothing to luck.
    frost.freezeChance = 1;
    Strike(*colossus, frost);
    ASSERT_TRUE(Reaches(colossus, "Frozen", 0.1f));
    EXPECT_FALSE(SlamIsLive(*colossus));
}

}  // namespace
