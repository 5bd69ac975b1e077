// The quarry's own foes: the poison plant, the frost spider and the spike spider.

#include "areaeffects/ice/ice_bomb.h"
#include "attacks/projectiles/earth/poison_shots.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

using QuarryEnemies = EnemyTest;

namespace {

float LightOf(const Enemy& spider) { return spider.Object().Find<Light>("SpiderLight")->intensity; }

float rampedSpeed = 0;

// The times of the light's changes, from when the chase begins, until the fuse is out; and the top speed.
std::vector<float> Blinks(const Ref<Enemy>& spider) {
    std::vector<float> at;
    const float start = Time::Now();
    float last = LightOf(*spider);
    while (spider && spider->IsInState("Chase") && Time::Now() - start < 5) {
        RunFrames(1);
        if (!spider) break;
        rampedSpeed = std::max(rampedSpeed, spider->movement->moveSpeedStat.ModifiedValue());
        if (const float now = LightOf(*spider); now != last) {
            at.push_back(Time::Now() - start);
            last = now;
        }
    }
    return at;
}

}  // namespace

// A spider that finds a target chases it, which lights the fuse; it used to go straight to its death throes.
TEST_F(QuarryEnemies, TheFrostSpidersFuseBurnsFromItsFirstChaseToABurstOfIce) {
    const Ref<Enemy> spider = SpawnEnemy("Spider", {6, 0});
    const float startSpeed = spider->movement->moveSpeedStat.ModifiedValue();
    ASSERT_TRUE(Reaches(spider, "Chase", 2));
    EXPECT_FLOAT_EQ(LightOf(*spider), 1.6f);

    // Each blink comes after 8% of what is left of the fuse, and the spider runs faster all the while.
    player->SetPosition({30, 0});
    const std::vector<float> blinks = Blinks(spider);
    ASSERT_TRUE(spider);
    EXPECT_GT(rampedSpeed, startSpeed + 5) << "it does not speed up";
    ASSERT_GE(blinks.size(), 3u);
    EXPECT_NEAR(blinks[0], 0.28f, 0.04f);
    EXPECT_NEAR(blinks[1] - blinks[0], 0.2576f, 0.04f);
    EXPECT_LT(blinks[2] - blinks[1], blinks[1] - blinks[0]);
    ASSERT_TRUE(spider->IsInState("Pause")) << "the fuse ends in " << spider->fsm->CurrentStateName();
    EXPECT_FLOAT_EQ(LightOf(*spider), 3);
    EXPECT_NEAR(spider->movement->moveSpeedStat.ModifiedValue(), startSpeed, 0.1f) << "the ramp stays after the fuse";

    // It cannot be staggered now, and bursts where it stands; the burst is the spider's, against the players.
    Strike(*spider, PlayerHit(1));
    EXPECT_TRUE(spider->IsInState("Pause"));
    player->SetPosition(spider->Position() + Vec2(1, 0));
    ASSERT_TRUE(Reaches(spider, "Attack", 1));
    const auto bombs = Scenes::FindComponents<IceBomb>();
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_TRUE(bombs[0]->attackAllies);
    EXPECT_EQ(bombs[0]->attackBox->atkInfo->skillID, "FrostSpiderExplosion");
    EXPECT_TRUE(RunUntil([&] { return PlayerHealthLost() > 0; }, 1)) << "the burst misses";
    EXPECT_TRUE(Reaches(spider, "Dead", 1));
}

TEST_F(QuarryEnemies, AFrostSpiderKilledWhileItsFuseBurnsNeverBursts) {
    const Ref<Enemy> spider = SpawnEnemy("Spider", {6, 0});
    ASSERT_TRUE(Reaches(spider, "Chase", 2));
    player->SetPosition({30, 0});
    RunSeconds(1);
    AttackInfo blow = PlayerHit(1000);
    Strike(*spider, blow);
    ASSERT_TRUE(Reaches(spider, "Dead", 0.5f));
    RunSeconds(4);
    EXPECT_TRUE(Scenes::FindComponents<IceBomb>().empty());
    if (spider) EXPECT_FLOAT_EQ(LightOf(*spider), 0);
}

// The shot takes the line of its eighth of the compass from a point one unit above the plant, and the plant faces
// left only for a line to the left.
TEST_F(QuarryEnemies, APoisonPlantSpitsAlongTheLineOfItsTarget) {
    struct Case {
        Vec2 target;
        std::string_view clip;
        FacingDirection facing;
    };
    const Case cases[] = {{{0, 7}, "ShootUp", FacingDirection::Right},
                          {{0, -6}, "ShootDown", FacingDirection::Right},
                          {{-5, 6}, "ShootUpRight", FacingDirection::Left},
                          {{6, 1}, "ShootRight", FacingDirection::Right},
                          {{-4, -3}, "ShootDownRight", FacingDirection::Left}};
    for (const Case& c : cases) {
        player->SetPosition(c.target);
        const Ref<Enemy> plant = SpawnEnemy("PoisonPlant", {});
        ASSERT_TRUE(Reaches(plant, "Attack", 4)) << c.clip;
        EXPECT_TRUE(plant->anim->IsPlaying(c.clip)) << c.clip;
        EXPECT_EQ(plant->facingDirection, c.facing) << c.clip;
        ASSERT_TRUE(RunUntil([] { return !Scenes::FindComponents<PoisonBall>().empty(); }, 1)) << c.clip;
        const Ref<PoisonBall> ball = Scenes::FindComponents<PoisonBall>()[0];
        const Vec2 aim = (player->HurtBoxPosition() - Vec2(0, 1)).Normalized();
        EXPECT_NEAR(Dot(ball->moveVector, aim), 1, 1e-3f) << c.clip;
        plant->DestroyObject();
        ball->DestroyObject();
        RunFrames(2);
    }
}

TEST_F(QuarryEnemies, APoisonPlantHurtWhileItWaitsWaitsTheWholeTwoSecondsAgain) {
    player->SetPosition({5, 0});
    const Ref<Enemy> plant = SpawnEnemy("PoisonPlant", {});
    ASSERT_TRUE(Reaches(plant, "Attack", 4));
    ASSERT_TRUE(Reaches(plant, "Idle", 2));
    RunSeconds(1.5f);
    Strike(*plant, PlayerHit(1));
    ASSERT_TRUE(Reaches(plant, "Idle", 1));
    const float back = Time::Now();
    ASSERT_TRUE(Reaches(plant, "Attack", 4));
    EXPECT_NEAR(Time::Now() - back, 2, 0.6f);
}

// Its blow lands, it reels for a second and goes back for more; a wound speeds it up until it settles.
TEST_F(QuarryEnemies, ASpikeSpiderIsDazedByItsOwnBlowAndHurriedByAWound) {
    const Ref<Enemy> spider = SpawnEnemy("SpikeSpider", {5, 0});
    const float speed = spider->movement->moveSpeedStat.ModifiedValue();
    spider->alerted = true;
    ASSERT_TRUE(RunUntil([&] { return PlayerHealthLost() > 0; }, 10));
    ASSERT_TRUE(Reaches(spider, "Dazed", 0.5f));
    RunSeconds(0.8f);
    EXPECT_TRUE(spider->IsInState("Dazed"));
    EXPECT_TRUE(RunUntil([&] { return !spider->IsInState("Dazed"); }, 0.5f));
    EXPECT_TRUE(spider->IsInState("Chase") || spider->IsInState("Lunge") || spider->IsInState("Attack"));

    Strike(*spider, PlayerHit(1));
    ASSERT_TRUE(spider->IsInState("Hurt"));
    EXPECT_FLOAT_EQ(spider->movement->moveSpeedStat.ModifiedValue(), speed * 1.5f);
    spider->alerted = false;
    player->SetPosition({60, 0});
    ASSERT_TRUE(Reaches(spider, "Idle", 10));
    EXPECT_FLOAT_EQ(spider->movement->moveSpeedStat.ModifiedValue(), speed);
}
