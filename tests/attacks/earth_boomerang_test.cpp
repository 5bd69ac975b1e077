/*
 * Throws an earth boomerang from a holder at the origin and checks where it stops, how often its
 * spin strikes and what is left afterwards. Both tests wait for the mill's own flags within a time
 * limit, and place the foe at the stopping point once the way out is over, so the outward flight
 * cannot have struck it. Strikes are then read back from the health lost.
 */
#include "attacks/projectiles/earth/earth_boomerang.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/elements/earth_effects.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

// A millstone thrown to the right from its holder at the origin. Its strikes deal 1 out and back, 100 spinning and
// 50 spinning as the signature's, so that the health lost counts the strikes of the spin.
class EarthBoomerangTest : public AttackTest {
protected:
    EarthBoomerangTest() {
        LoadSkills(R"({"ID": ["Mill"], "damage": [1, 100, 50], "criticalHitChance": [0], "knockbackMultiplier": [0],
                       "sameAttackImmunityTime": [0.01], "targetNames": ["EnemyHurtBox"]})",
                   "Red");
        holder = SceneObject::Create("Holder");
    }

    Ref<EarthBoomerang> Throw(bool ultimate) {
        const auto mill = Projectile::CreateProjectile<EarthBoomerang>(nullptr, EarthBoomerang::Template(), {});
        mill->attackBox->SetAttackInfo("Red", "Mill");
        mill->parentObject = holder;
        mill->parentTrans = holder;
        mill->isUltimate = ultimate;
        mill->Aim(Vec2::Right);
        return mill;
    }

    // Walks down from the scene's roots instead of from a mill, so it can still count once the
    // mill is gone.
    static int Flowers() {
        int count = 0;
        for (const auto& root : Scenes::Roots())
            count += static_cast<int>(root->GetAllInChildren<SpinningFlower>().size());
        return count;
    }

    Ref<SceneObject> holder;
};

TEST_F(EarthBoomerangTest, ItSpinsWhereItsFlightEndsAndThenFliesHome) {
    const auto mill = Throw(false);
    ASSERT_TRUE(RunUntil([&] { return mill->boomerangReturning; }, 2));
    const Vec2 stop = mill->Position();
    const auto foe = SpawnEnemy(stop);
    ASSERT_TRUE(RunUntil([&] { return mill->spinDone; }, 2));
    EXPECT_NEAR_VEC2(mill->Position(), stop, 0.05f);
    // Integer division drops the 1-point strikes of the flight: 501 lost would still read as 5.
    EXPECT_EQ(HealthLost(*foe) / 100, 5) << "a strike at each of its five ticks";
    EXPECT_EQ(mill->moveSpeed, 30);
    ASSERT_TRUE(RunUntil([&] { return !mill || mill->IsSpent(); }, 2));
    EXPECT_EQ(Flowers(), 0);
}

TEST_F(EarthBoomerangTest, TheSignaturesSpinsWiderAndLongerAmidFlowersAndEndsWhereItSpun) {
    const auto mill = Throw(true);
    ASSERT_TRUE(RunUntil([&] { return mill->boomerangReturning; }, 2));
    const Vec2 stop = mill->Position();
    const auto foe = SpawnEnemy(stop + Vec2(0, 1.2f));  // beyond the plain reach, within the grown one
    RunSeconds(0.5f);
    EXPECT_NEAR(mill->attackBox->Object().LocalScale().x, 3, 0.01f);
    EXPECT_EQ(Flowers(), 24);
    Vec2 last = stop;
    // The position is noted at each poll before the end is tested, because an emptied reference
    // can no longer be asked for it.
    ASSERT_TRUE(RunUntil([&] { return mill ? (last = mill->Position(), mill->IsSpent()) : true; }, 4));
    EXPECT_NEAR_VEC2(last, stop, 0.05f);
    // Sixteen ticks of 50 make 800, which reads as 16; the bound leaves room for one to miss.
    EXPECT_GE(HealthLost(*foe) / 50, 15) << "sixteen ticks";
    RunSeconds(1.5f);
    EXPECT_EQ(Flowers(), 0) << "they wilt with it";
}

}  // namespace
