/*
 * Follows the wisp from forming, through keeping near its owner, to throwing an ice ball and dying
 * with its owner. QueueAttack sends it to a spot, where a ball appears and waits before it flies.
 * The ball is a separate object, found by searching the scene, so the tests watch both and expect
 * both to be gone at the end.
 */
#include "allies/familiars/projectile_familiar.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

class Wisp : public EnemyTest {
protected:
    // The owner can be from either side, but the skill category is the player's every time.
    Ref<ProjectileFamiliar> Summon(Entity& owner, Vec2 spot) const {
        const auto wisp = Instantiate<ProjectileFamiliar>(ProjectileFamiliar::Template(), {.position = spot});
        wisp->InitParams(&owner, owner.hurtBoxTransform, wisp->projectileTemplate, player->skillCategory,
                         "FrostWispIceBall");
        return wisp;
    }
    // Gives the first ball in the scene or null, so it is only clear which ball is meant while
    // there is just one.
    static Ref<IceBall> Ball() {
        const auto balls = Scenes::FindComponents<IceBall>();
        return balls.empty() ? nullptr : balls.front();
    }
};

TEST_F(Wisp, ItFormsFollowsAndThrowsABallOnlyOnceTheBallHasFormed) {
    const auto wisp = Summon(*player, {1, 0});
    RunFrames(2);
    EXPECT_TRUE(wisp->IsInState("Form"));
    RunSeconds(1);
    EXPECT_TRUE(wisp->IsInState("Follow"));

    player->SetPosition({6, 0});
    RunSeconds(2);
    EXPECT_LE(Distance(wisp->Position(), player->Position()), wisp->followRadius + 0.01f);

    const Ref<Enemy> knight = SpawnEnemy("Knight", {14, 3});
    knight->health->healthStat.Initialize(1000);
    knight->movement->moveSpeedStat.Initialize(0);  // The ball flies where the knight stood when it formed.
    const Vec2 spot = player->Position() + Vec2(1, 3);
    // The aim point is left empty because the third argument names a target to aim at. With the
    // player at (6, 0), the wisp throws from (7, 3).
    wisp->QueueAttack(spot, {}, knight->hurtBoxTransform);
    ASSERT_TRUE(RunUntil([&] { return Ball() != nullptr; }, 2));
    EXPECT_NEAR_VEC2(wisp->Position(), spot, 0.13f);
    const Vec2 formedAt = Ball()->Position();
    RunSeconds(0.3f);
    EXPECT_EQ(Ball()->Position(), formedAt) << "it waits while it forms";
    EXPECT_TRUE(RunUntil([&] { return knight->health->CurrentHealthValue() < 1000; }, 3));
    // One hit costs 14, which leaves 986.
    EXPECT_EQ(knight->health->CurrentHealthValue(), 1000 - 14);
    EXPECT_TRUE(wisp->IsInState("Follow"));
}

// Covers a ball that nobody releases, and then one whose wisp dies while it is still forming.
TEST_F(Wisp, AHeldBallNeverEndsByItselfAndBreaksWhenTheWispDies) {
    const auto held = Projectile::CreateProjectile<IceBall>(nullptr, Template::Find("Allies/FamiliarIceBall"), {});
    held->attackBox->SetAttackInfo(player->skillCategory, "FrostWispIceBall");
    // A long wait with no release: the ball must still be there. Once released it has to end
    // within two seconds.
    RunSeconds(11);
    ASSERT_TRUE(held) << "its flight and life were kept from running out";
    held->ReleaseIceBall(Vec2::Right);
    EXPECT_TRUE(RunUntil([&] { return !held; }, 2));

    const Ref<Enemy> owner = SpawnEnemy("Knight", {-6, 0});
    const auto wisp = Summon(*owner, {-5, 2});
    RunSeconds(1);
    EXPECT_EQ(wisp->hurtBoxTransform->Name(), "EnemyHurtBox") << "the players may strike a foe's wisp";
    wisp->QueueAttack(wisp->Position(), player->Position());
    ASSERT_TRUE(RunUntil([&] { return Ball() != nullptr; }, 1));
    const Ref<IceBall> ball = Ball();
    // The ball has only just appeared, so the owner dies before it is thrown.
    owner->Object().Destroy();
    RunFrames(3);
    EXPECT_TRUE(wisp->IsInState("Dead"));
    wisp->QueueAttack({}, {});
    RunFrames(2);
    // The wisp may already have shattered by now, so its absence counts as well.
    EXPECT_TRUE(!wisp || wisp->IsInState("Dead")) << "a dead wisp ignores what it is asked";
    EXPECT_TRUE(RunUntil([&] { return !ball && !wisp; }, 1)) << "the ball breaks, and the wisp shatters";
}

}  // namespace
