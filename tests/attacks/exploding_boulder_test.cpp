/*
 * Throws a charged boulder and checks the damage of its grinding and burst, and the caltrops it
 * scatters, in the open and at a wall. Throw readies the boulder by hand, in the order charges,
 * aim, flight time, release. The tests then run until it is spent and look for caltrops among the
 * scene's roots, which they outlive the boulder to reach.
 */
#include "attacks/projectiles/earth/exploding_boulder.h"

#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_earth.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

// A boulder of 10 charges, thrown to the right from the origin. Each pulse deals 5; the bursts 30 and 44.
class ExplodingBoulderTest : public AttackTest {
protected:
    ExplodingBoulderTest() {
        LoadSkills(
            R"({"ID": ["Boulder"], "damage": [5, 30, 44, 8], "criticalHitChance": [0], "knockbackMultiplier": [0],
                       "sameAttackImmunityTime": [0.01], "targetNames": ["EnemyHurtBox"]})",
            "Red");
    }

    static Ref<ExplodingBoulder> Throw(int charges, Vec2 from = {}) {
        const auto boulder =
            Projectile::CreateProjectile<ExplodingBoulder>(nullptr, ExplodingBoulder::Template(), from);
        boulder->attackBox->SetAttackInfo("Red", "Boulder");
        boulder->maxCharge = 10;
        boulder->currentCharge = charges;
        RunFrames(2);
        boulder->Aim(Vec2::Right);
        boulder->RefreshFlightTime();
        boulder->released = true;
        return boulder;
    }

    static int Caltrops() {
        int count = 0;
        for (const auto& root : Scenes::Roots()) count += root->Get<ThrownCaltrop>() ? 1 : 0;
        return count;
    }
};

TEST_F(ExplodingBoulderTest, ItGrindsOncePerChargeLeftThenBurstsWithCaltropsOnlyWhenFull) {
    struct Case {
        int charges;
        int health;  // the pulses, and the burst
        int caltrops;
    };
    // With 5 of 10 charges the foe loses 5 pulses of 5 and a burst of 30, 55 in all; with all 10
    // it loses 50 and 44, which is 94.
    for (const Case c : {Case{5, 5 * 5 + 30, 0}, Case{10, 10 * 5 + 44, 13}}) {
        SCOPED_TRACE(c.charges);
        const auto foe = SpawnEnemy({3, 0});
        const auto boulder = Throw(c.charges);
        ASSERT_TRUE(RunUntil([&] { return !boulder || boulder->IsSpent(); }, 3));
        RunFrames(2);
        EXPECT_EQ(HealthLost(*foe), c.health);
        EXPECT_EQ(Caltrops(), c.caltrops);
        // Caltrops are counted over the whole scene and the next foe stands on the same spot, so
        // this case is cleared and given time first.
        foe->Object().Destroy();
        RunSeconds(4);
    }
}

TEST_F(ExplodingBoulderTest, AtAWallItStopsDrawsFoesInAndScattersItsCaltropsShortOfTheWall) {
    AddWall({4, 0});
    const auto boulder = Throw(10);
    ASSERT_TRUE(RunUntil([&] { return boulder->hitWall; }, 2));
    const Vec2 stop = boulder->Position();
    EXPECT_LT(stop.x, 3.5f);
    // One that walks into the grinding is pulled toward the boulder.
    const auto foe = SpawnEnemy(stop + Vec2(-0.5f, 0.3f));
    // The foe must not ignore knockback, since the check below needs it to be moved.
    foe->health->ignoreKnockbackVarStat.Initialize(false);
    const Vec2 before = foe->HurtBoxPosition();
    ASSERT_TRUE(RunUntil([&] { return !boulder || boulder->IsSpent(); }, 3));
    EXPECT_LT(Distance(foe->HurtBoxPosition(), stop), Distance(before, stop) - 0.2f) << "drawn in";
    RunSeconds(1);
    int caltrops = 0;
    for (const auto& root : Scenes::Roots()) {
        if (!root->Get<ThrownCaltrop>()) continue;
        ++caltrops;
        EXPECT_LE(root->Position().x, 3.51f);  // none beyond the wall
    }
    // The full boulder in the open leaves 13; here 7 found after a second are enough.
    EXPECT_GT(caltrops, 6);
}

}  // namespace
