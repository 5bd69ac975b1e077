/*
 * Raises walls in a live scene and pushes them two ways: through the player's Strike, to follow
 * rooting, flight and damage, and by calling WallStruck directly, to check force and direction.
 * RaiseWall fixes the timing that each test builds on, so a test that needs a loose wall must
 * first let half a second pass.
 */
#include "rooms/destructibles/knockback_wall.h"

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

class KnockbackWallTest : public EnemyTest {
protected:
    // Risen at once, rooted for half a second, and long-lived.
    Ref<KnockbackWall> RaiseWall(Vec2 position, bool destroyOnImpact = false) {
        const auto wall = Instantiate<KnockbackWall>(KnockbackWall::Template(), {.position = position});
        // These fields are set before any frame runs, so the three frames below already play out
        // with them.
        wall->castTime = 0;
        wall->rootTime = 0.5f;
        wall->destroyOnImpact = destroyOnImpact;
        RunFrames(3);
        return wall;
    }

    // A player's blow that would knock the wall along +x.
    AttackInfo Shove() const {
        AttackInfo hit = PlayerHit(20);
        hit.knockbackVector = Vec2::Right;
        hit.knockbackMultiplier = 500;
        return hit;
    }
};

TEST_F(KnockbackWallTest, ARootedWallStandsItsGroundAndALooseOneFliesAsTheStrikersWithDamageThatFallsWithItsSpeed) {
    const Vec2 start(0, 6);
    const Ref<KnockbackWall> wall = RaiseWall(start);
    ASSERT_TRUE(wall->summoned && wall->IsRooted());
    Strike(*wall, Shove());
    RunSeconds(0.2f);
    EXPECT_NEAR_VEC2(wall->Position(), start, 0.01f);

    // With the 0.2 seconds above this makes 0.7, past the 0.5 of rootTime.
    RunSeconds(0.5f);
    ASSERT_FALSE(wall->IsRooted());
    Strike(*wall, Shove());
    RunFrames(2);
    EXPECT_TRUE(wall->isMoving);
    EXPECT_GT(wall->Position().x, start.x);
    EXPECT_EQ(wall->currentSkillCategory, player->skillCategory);
    // Read two frames into the flight, to compare with the value once the wall has stopped.
    const int early = wall->attack->damageOverride;
    EXPECT_GT(early, 0);
    EXPECT_LE(early, 20);
    ASSERT_TRUE(RunUntil([&] { return !wall->isMoving; }, 10));
    RunFrames(2);
    EXPECT_FALSE(wall->attack->collider->Enabled());
    EXPECT_LT(wall->attack->damageOverride, early);
}

// A launch's force is held between 100 and 1000; none, or less than none, is 100.
TEST_F(KnockbackWallTest, ALaunchsForceIsHeldWithinItsBounds) {
    // Each wall gets the first number and its twin the second, and their speeds must agree, so no
    // speed formula is needed: 5000 must move a wall just as 1000 does.
    const std::pair<float, float> cases[] = {{50, 100}, {5000, 1000}, {-1, 100}, {0, 100}, {400, 400}};
    float x = -12;
    for (const auto& [given, held] : cases) {
        const Ref<KnockbackWall> wall = RaiseWall({x, 6});
        const Ref<KnockbackWall> twin = RaiseWall({x + 2, 6});
        wall->WallStruck(Vec2::Up, "Enemy", 10, given);
        twin->WallStruck(Vec2::Up, "Enemy", 10, held);
        EXPECT_NEAR(wall->rigidbody2D->Velocity().y, twin->rigidbody2D->Velocity().y, 0.01f) << given;
        x += 5;
    }
}

TEST_F(KnockbackWallTest, AZeroVectorLeavesItWhereItIs) {
    const Ref<KnockbackWall> wall = RaiseWall({0, 6});
    // Outlasts the root time, so that rooting is not what holds the wall.
    RunSeconds(0.6f);
    wall->WallStruck(Vec2::Zero, "Enemy", 10, 1000);
    EXPECT_FALSE(wall->isMoving);
    EXPECT_TRUE(wall->IsRooted() || wall->rigidbody2D->Velocity() == Vec2::Zero);
}

}  // namespace
