#include "areaeffects/water/aqua_vortex.h"
#include "attacks/projectiles/ice/ice_lance.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/aqua_prison.h"
#include "attacks/projectiles/water/water_ball.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/roster.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

class AquaPrisonTest : public AttackTest {
protected:
    // A foe that can be pushed about, and a bubble flying at it.
    void SetUp() override {
        AttackTest::SetUp();
        prisoner = SpawnDummy({3, -0.65f});
        Roster::enemies.push_back(prisoner->Object());
        prison = Projectile::CreateProjectile<AquaPrisonProjectile>(nullptr, AquaPrisonProjectile::Template());
        prison->attackBox->SetAttackInfo("Red", "Hit10");
        prison->Aim(Vec2::Right);
        ASSERT_TRUE(RunUntil([&] { return prison->targetHit; }, 2));
    }

    Ref<Entity> prisoner;
    Ref<AquaPrisonProjectile> prison;
};

TEST_F(AquaPrisonTest, HoldsItsPrisonerStillAndStrikesItFiveTimesMoreBeforeLettingGo) {
    EXPECT_EQ(HealthLost(*prisoner), 10);
    RunSeconds(0.5f);
    EXPECT_TRUE(prisoner->health->IgnoreKnockback());
    EXPECT_NEAR(Distance(prison->Position(), prisoner->HurtBoxPosition()), 0, 0.1f);

    ASSERT_TRUE(RunUntil([&] { return !prison; }, 7));
    // Four blows of the second level and a last one of the third, which this skill's table repeats.
    EXPECT_EQ(HealthLost(*prisoner), 10 + 5 * 20);
    EXPECT_FALSE(prisoner->health->IgnoreKnockback());
}

TEST_F(AquaPrisonTest, APrisonerThatDiesInsideIsNoLongerHeldFromBeingPushed) {
    RunSeconds(0.5f);
    ASSERT_TRUE(prisoner->health->IgnoreKnockback());
    prisoner->health->TakeDie();
    ASSERT_TRUE(RunUntil([&] { return !prison || prison->releaseAnimPlayed; }, 1));
    ASSERT_TRUE(prisoner);
    EXPECT_FALSE(prisoner->health->IgnoreKnockback());
}

using AquaVortexTest = AttackTest;

// Whoever stands in the vortex is struck once for each of its hits, and no more.
TEST_F(AquaVortexTest, StrikesWhatStandsInItOnceForEachHit) {
    const auto target = SpawnDummy({1, -0.65f});
    const auto vortex = Spawning::MakeCopy<AquaVortex>(AquaVortex::Template());
    vortex->attack->SetAttackInfo("Red", "Hit10");
    vortex->hitCount = 3;
    vortex->hitInterval = 0.1f;
    RunSeconds(1.5f);
    EXPECT_EQ(HealthLost(*target), 30);
    EXPECT_FALSE(vortex);
}

using WaterBallTest = AttackTest;

// It strikes once on contact and once more for each charge left; only a full ball ends in its splash, which strikes
// at the third level, that this table gives 20.
TEST_F(WaterBallTest, GrindsOnceForEachChargeLeftAndSplashesOnlyWhenFull) {
    const struct {
        int charges, damage;
    } cases[] = {{2, 2 * 10}, {4, 4 * 10 + 20}};
    for (const auto& [charges, damage] : cases) {
        SCOPED_TRACE(charges);
        const auto target = SpawnEnemy({3, 0});
        const auto ball = Projectile::CreateProjectile<WaterBallProjectile>(nullptr, WaterBallProjectile::Template());
        ball->attackBox->SetAttackInfo("Red", "Hit10");
        ball->maxCharge = 4;
        ball->currentCharge = charges;
        ball->Aim(Vec2::Right);
        ball->released = true;
        ASSERT_TRUE(RunUntil([&] { return !ball; }, 3));
        RunSeconds(0.5f);
        EXPECT_EQ(HealthLost(*target), damage);
        target->DestroyObject();
        RunFrames(2);
    }
}

using IceLanceTest = AttackTest;

// A foe it strikes is carried to the wall, struck there a level harder, and again as the lance shatters.
TEST_F(IceLanceTest, CarriesAFoeToTheWallAndStrikesItTwiceMoreThere) {
    AddWall({6, 0});
    const auto foe = SpawnDummy({2, -0.65f});
    Roster::enemies.push_back(foe->Object());
    const auto lance = Projectile::CreateProjectile<IceLance>(nullptr, IceLance::Template());
    lance->attackBox->SetAttackInfo("Red", "Hit10");
    lance->thrown = true;
    lance->Aim(Vec2::Right);
    ASSERT_TRUE(RunUntil([&] { return !lance; }, 2));
    EXPECT_EQ(HealthLost(*foe), 10 + 20 + 20);
    EXPECT_GT(foe->Position().x, 4);
}

}  // namespace
