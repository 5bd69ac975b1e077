/*
 * Follows a thrown ball through forming, flying, halting and fading, then the burst that a
 * matching arrow sets off, and last the arrows by themselves. Throw and ShootAt build the
 * projectiles with fixed speeds and times, so each test can step the game to a known stage and
 * read positions, flags and lost health there.
 */
#include "attacks/projectiles/air/wind_arrow_ball.h"
#include "attacks/projectiles/air/wind_arrow.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

class Entity;

namespace {

class WindArrowBallTest : public AttackTest {
protected:
    static Ref<WindArrowBall> Throw(Vec2 from, Vec2 direction) {
        const auto ball = Projectile::CreateProjectile<WindArrowBall>(nullptr, WindArrowBall::Template(), from);
        ball->attackBox->SetAttackInfo("Red", "Hit10");
        ball->moveVector = direction;
        ball->moveSpeed = 8;
        // These numbers set the test's clock: the ball forms until 0.25 s, flies until 0.5 s and
        // covers 8 * 0.25 = 2 units. The checks at 0.2 s and 0.7 s fall on either side of that
        // flight.
        ball->flyTime = 0.25f;
        ball->lifeTime = 3;
        ball->spawnDelay = 0.25f;
        return ball;
    }

    static Ref<Projectile> ShootAt(const Ref<WindArrowBall>& ball, std::string_view side, std::string_view skill) {
        // The start is taken from where the ball is now, so call this once the ball has halted.
        // Four units at speed 20 take about 0.2 s, well within the time the callers wait.
        const Vec2 from = ball->Position() - Vec2(4, 0);
        const auto arrow =
            Projectile::CreateProjectile<Projectile>(nullptr, Template::Find("Projectiles/BaseArrow"), from);
        arrow->attackBox->SetAttackInfo(side, skill);
        arrow->Aim(Vec2::Right);
        arrow->moveSpeed = 20;
        return arrow;
    }
};

TEST_F(WindArrowBallTest, FormsHarmlessThenFliesAShortWayAndHalts) {
    const auto target = SpawnEnemy({0, 0});
    const auto ball = Throw({}, Vec2::Right);
    RunSeconds(0.2f);
    EXPECT_EQ(HealthLost(*target), 0) << "it is harmless while it forms";
    EXPECT_NEAR(ball->Position().x, 0, 0.01f) << "and stays where it was thrown";
    RunSeconds(0.5f);
    EXPECT_TRUE(ball->isStopped);
    const float stoppedAt = ball->Position().x;
    EXPECT_NEAR(stoppedAt, 2, 0.3f);
    EXPECT_GT(HealthLost(*target), 0);
    RunSeconds(1);
    EXPECT_NEAR(ball->Position().x, stoppedAt, 0.01f) << "the end of its flight only halts it";
    // About 1.7 s have passed by now, so two more seconds reach beyond the lifeTime of 3. Either
    // an empty Ref or a spent ball counts as faded.
    EXPECT_TRUE(RunUntil([&] { return !ball || ball->IsSpent(); }, 2)) << "it fades at the end of its life";
    // Fading must not set off the burst, so no arrows may be left behind.
    EXPECT_TRUE(Scenes::FindComponents<Arrow>().empty());
}

TEST_F(WindArrowBallTest, OnlyAnArrowOfItsOwnSkillBurstsItIntoARingOfTwelve) {
    // This ball is thrown 20 units away from the next one, so neither pair of ball and arrow can
    // disturb the other.
    const auto other = Throw({0, 20}, Vec2::Right);
    RunSeconds(0.6f);
    ShootAt(other, "Blue", "Hit10");
    RunSeconds(0.5f);
    EXPECT_TRUE(Scenes::FindComponents<Arrow>().empty()) << "another side's shot only clashes with it";

    const auto ball = Throw({}, Vec2::Right);
    RunSeconds(0.6f);
    ShootAt(ball, "Red", "Hit10");
    EXPECT_TRUE(RunUntil([&] { return !ball || ball->IsSpent(); }, 1));
    const auto arrows = Scenes::FindComponents<Arrow>();
    ASSERT_EQ(arrows.size(), 12u);
    std::vector<float> angles;
    for (const auto& arrow : arrows) {
        // Signed angles are wrapped into one turn, so -30 becomes 330 and the sorted list can be
        // compared with 0, 30, 60 and on up to 330.
        angles.push_back(Math::Repeat(SignedAngle(Vec2::Right, arrow->moveVector), 360));
        EXPECT_EQ(arrow->attackBox->atkInfo->skillLevel, 3);
        EXPECT_FALSE(arrow->disableOnHit);
    }
    std::ranges::sort(angles);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(angles[i], 30.0f * static_cast<float>(i), 0.01f);
}

TEST_F(WindArrowBallTest, AnArrowStopsDeadOnAWallDriftsOnAtItsEndAndAHomingOneTurnsOnceOnANewFoe) {
    AddWall({3, 0});
    const auto walled = Projectile::CreateProjectile<Arrow>(nullptr, Arrow::Template(), {});
    walled->attackBox->SetAttackInfo("Red", "Hit10");
    walled->Aim(Vec2::Right);
    ASSERT_TRUE(RunUntil([&] { return walled->hitWall; }, 0.5f));
    const float stoppedAt = walled->Position().x;
    RunFrames(3);
    EXPECT_NEAR(walled->Position().x, stoppedAt, 0.01f);

    const auto drifting = Projectile::CreateProjectile<Arrow>(nullptr, Arrow::Template(), {0, 10});
    drifting->attackBox->SetAttackInfo("Red", "Hit10");
    drifting->Aim(Vec2::Right);
    ASSERT_TRUE(RunUntil([&] { return drifting->waitingForReset; }, 1));
    const float brokeAt = drifting->Position().x;
    RunFrames(3);
    EXPECT_GT(drifting->Position().x, brokeAt + 0.1f) << "at its end it drifts on as it breaks";

    // The arrow flies left along y = 0 while the foe stands at y = 4, so it can't do harm unless
    // it turns.
    const auto foe = SpawnEnemy({16, 4});
    const auto homing = Projectile::CreateProjectile<Arrow>(nullptr, Arrow::Template(), {20, 0});
    homing->attackBox->SetAttackInfo("Red", "Hit10");
    homing->Aim(Vec2::Left);
    homing->useHoming = true;
    EXPECT_TRUE(RunUntil([&] { return HealthLost(*foe) > 0; }, 2)) << "it turns on the foe at the end of its flight";
}

}  // namespace
