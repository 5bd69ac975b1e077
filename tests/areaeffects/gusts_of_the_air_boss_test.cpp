/*
 * Tests two gusts: a gale that winds up and then fans out arrows, and a vortex that draws enemies
 * in and strikes them. Each is made from its template and given its skill fields, then the clock
 * is stopped just before and just after the moment something is due. Arrows are counted over the
 * whole scene, so a test that counts twice must clear the first fan away.
 */
#include "areaeffects/air/gale_blast.h"
#include "areaeffects/air/pulling_vortex.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

class AirBossGustTest : public AttackTest {
protected:
    static Ref<GaleBlast> Gale(Vec2 at, Vec2 direction, float delay) {
        const auto blast = Spawning::MakeCopy<GaleBlast>(GaleBlast::Template(), nullptr, at,
                                                         Geometry::GetRotationQuaternion(direction));
        blast->skillCategory = "Red";
        blast->skillID = "Hit10";
        blast->atkVector = direction;
        blast->atkDelay = delay;
        return blast;
    }

    static std::vector<Ref<WindArcherChargedArrow>> Arrows() {
        return Scenes::FindComponents<WindArcherChargedArrow>();
    }
};

TEST_F(AirBossGustTest, AGaleWindsUpThenFansSevenArrowsEvenlyAboutItsAimAndGoes) {
    const auto target = SpawnEnemy({0, 4});
    const auto blast = Gale({}, {0, 1}, 0.3f);
    // The wind-up lasts 0.3 s, so the checks at 0.25 s and 0.35 s stand on either side of it.
    RunSeconds(0.25f);
    EXPECT_TRUE(Arrows().empty()) << "nothing flies during the wind-up";
    RunSeconds(0.1f);
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 7u);
    std::vector<float> angles;
    for (const auto& arrow : arrows) angles.push_back(SignedAngle(Vec2(0, 1), arrow->moveVector));
    // Sorting makes the check independent of the order in which the scene returns the arrows.
    std::ranges::sort(angles);
    // Neighbours lie 11.25 degrees apart: i = 0 gives -33.75, i = 3 gives 0 along the aim, and i =
    // 6 gives 33.75.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(angles[i], 11.25f * static_cast<float>(i - 3), 0.01f);
    EXPECT_TRUE(RunUntil([&] { return HealthLost(*target) > 0; }, 0.5f)) << "the middle arrow flies straight at it";
    EXPECT_TRUE(RunUntil([&] { return !blast; }, 1.5f)) << "the blast removes itself after the fan";
}

TEST_F(AirBossGustTest, AGaleWithoutWindUpFiresAtOnceAndOneRemovedDuringItsWindUpFiresNothing) {
    Gale({}, {1, 0}, 0);
    RunFrames(2);
    EXPECT_EQ(Arrows().size(), 7u);
    // Clears the first fan so that the last check sees arrows of the second gale alone.
    for (const auto& arrow : Arrows()) arrow->Object().Destroy();
    RunFrames(1);

    const auto cut = Gale({20, 0}, {1, 0}, 0.5f);
    RunSeconds(0.2f);
    cut->Object().Destroy();
    // Runs to 0.7 s after the gale was made, past the 0.5 s at which it would have fired.
    RunSeconds(0.5f);
    EXPECT_TRUE(Arrows().empty());
}

TEST_F(AirBossGustTest, AVortexPullsAtOnceAndStrikesOnlyAfterItsFirstDelayAndOnlyWithASkill) {
    const auto target = SpawnEnemy({3, 0});
    // The target must not ignore knockback, since the test expects the vortex to move it.
    target->health->ignoreKnockbackVarStat.Initialize(false);
    const auto vortex = Spawning::MakeCopy<AirBossVortex>(AirBossVortex::Template(), nullptr, {});
    vortex->initialGravityForce = 2.5f;
    vortex->skillCategory = "Red";
    vortex->skillID = "Hit10";
    RunSeconds(0.5f);
    EXPECT_EQ(HealthLost(*target), 0) << "its eye opens after 0.625 s";
    EXPECT_LT(target->Position().x, 3 - 0.65f) << "but it draws its victim in from the first";
    // At 1.5 s in all, a loss of 20 means at least two strikes of 10 since the eye opened.
    RunSeconds(1);
    EXPECT_GE(HealthLost(*target), 20) << "then it strikes in quick turns";

    // Nothing here removes the first vortex, so the second pair stands far off, where the first
    // cannot blur the result.
    const auto idle = SpawnEnemy({40, 0});
    Spawning::MakeCopy<AirBossVortex>(AirBossVortex::Template(), nullptr, {40, 0});
    RunSeconds(1.5f);
    EXPECT_EQ(HealthLost(*idle), 0) << "a vortex given no skill only spins";
}

}  // namespace
