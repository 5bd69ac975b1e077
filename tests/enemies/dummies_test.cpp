/*
 * Strikes training and boss dummies with player blows and checks how they stagger, fall and
 * recover. Every test spawns a dummy at (4, 0), lands hits built by one shared helper and lets the
 * game run between them, so the waits matter as much as the blows. Health, position and state are
 * then read back from the dummy.
 */
#include "enemies/uniques/training_dummy.h"

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

class Dummies : public EnemyTest {
protected:
    // Sets the stun flag itself, whatever PlayerHit gives; tests alter the returned copy to make a
    // shove or a tick.
    AttackInfo Blow(int damage = 40) const {
        AttackInfo hit = PlayerHit(damage);
        hit.canHitStun = true;
        return hit;
    }
};

// It waits 2.5 s after the last blow of a series, then goes home whole.
TEST_F(Dummies, ATrainingDummyGoesHomeWholeAWhileAfterTheLastBlow) {
    const Ref<Enemy> dummy = SpawnEnemy("TrainingDummy", {4, 0});
    const int full = dummy->health->CurrentHealthValue();
    EXPECT_EQ(full, TrainingDummy::startingHealth);
    Strike(*dummy, Blow());
    RunSeconds(1);
    Strike(*dummy, Blow());
    // This is 3.2 s after the first blow but 2.2 s after the second: a wait of 2.5 s counted from
    // the first would have ended already.
    RunSeconds(2.2f);
    EXPECT_EQ(dummy->health->CurrentHealthValue(), full - 80) << "the second blow restarted the wait";
    RunSeconds(0.5f);
    EXPECT_EQ(dummy->health->CurrentHealthValue(), full);
    EXPECT_LT(Distance(dummy->Position(), {4, 0}), 0.01f);
}

TEST_F(Dummies, ADummyKnockedIntoAPitComesBackToItsPost) {
    const Ref<Enemy> dummy = SpawnEnemy("TrainingDummy", {4, 0});
    const Ref<SceneObject> pit = AddPit({7.25f, 0}, {4, 4});
    AttackInfo shove = Blow(1);
    shove.knockbackVector = {35, 0};
    Strike(*dummy, shove);
    ASSERT_TRUE(Reaches(dummy, "Fall", 2));
    pit->Destroy();
    ASSERT_TRUE(Reaches(dummy, "Idle", 3));
    EXPECT_LT(Distance(dummy->Position(), {4, 0}), 0.01f);
}

// A fresh stagger lasts 0.9 s; each further blow adds 0.9 s over the count, up to 1.8 s left; a tick adds but is no
// blow.
TEST_F(Dummies, ABossDummysStaggerGrowsLessWithEachBlowUpToACap) {
    const Ref<Enemy> dummy = SpawnEnemy("BossDummy", {4, 0});
    EXPECT_FLOAT_EQ(dummy->health->knockbackModifierStat.CurrentValue(), 0.25f);
    const Ref<BossDummy::BossDummyHurtState> stagger = dummy->fsm->GetState<BossDummy::BossDummyHurtState>("Hurt");
    Strike(*dummy, Blow());
    ASSERT_TRUE(Reaches(dummy, "Hurt", 0.1f));
    EXPECT_NEAR(stagger->RemainingTime(), 0.9f, 0.02f);
    for (int blow = 2; blow <= 6; ++blow) {
        // Read before the strike, as the gain is added to what is left: roughly 0.9 + 0.45 = 1.35
        // s after the second blow, 1.65 s after the third, and at the fourth 1.65 + 0.225 is cut
        // to 1.8 s.
        const float before = stagger->RemainingTime();
        Strike(*dummy, Blow());
        RunFrames(1);
        EXPECT_EQ(stagger->HitCount(), blow);
        EXPECT_NEAR(stagger->RemainingTime(), std::min(1.8f, before + 0.9f / static_cast<float>(blow)), 0.03f)
            << "blow " << blow;
    }
    AttackInfo tick = Blow(1);
    tick.isStatusEffect = true;
    Strike(*dummy, tick);
    RunFrames(1);
    EXPECT_EQ(stagger->HitCount(), 6) << "a status tick is no blow";
    ASSERT_TRUE(Reaches(dummy, "Idle", 3));
    EXPECT_TRUE(RunUntil([&] { return dummy->health->CurrentHealthValue() == TrainingDummy::startingHealth; }, 0.2f))
        << "after a stagger it is whole at once";
}

}  // namespace
