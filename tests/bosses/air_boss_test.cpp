#include "bosses/air/air_boss.h"

#include "areaeffects/air/pulling_vortex.h"
#include "areaeffects/air/tornado.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/air/wind_arrow.h"
#include "attacks/projectiles/air/wind_arrow_ball.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "rooms/boss/boss_room.h"
#include "support/boss_fixture.h"
#include "support/engine_fixture.h"

namespace {

class AirBossTest : public BossLevelTest {
protected:
    AirBossTest() : BossLevelTest("AirBossLevel") {}

    Ref<AirBoss> Air() const { return boss.As<AirBoss>(); }

    // Once the boss dashes off with his tornado, the player stands in its way.
    void StepIntoTheTornado() const {
        const auto tornadoes = Scenes::FindComponents<Tornado>();
        if (!boss->IsInState("AirBossTornadoDash") || tornadoes.empty() || boss->movement->dashVector == Vec2::Zero)
            return;
        if (Distance(boss->Position(), boss->stageCenter) > 1) player->SetPosition(tornadoes.front()->Position());
    }
};

// A still player would slip between the ticks of a dashing tornado, so steps into it, and stands within the vortex's
// pull; the rest strike from across the arena.
TEST_F(AirBossTest, EachSkillHurtsAndEndsInIdle) {
    const std::map<std::string, Vec2> near = {{"AirBossVortex", {3, -1}}};
    for (const auto& [name, state] : boss->fsm->States()) {
        if (!name.starts_with("AirBoss")) continue;
        const int before = player->health->CurrentHealthValue();
        const auto offset = near.find(name);
        const auto eachFrame =
            name == "AirBossTornadoDash" ? std::function<void()>([&] { StepIntoTheTornado(); }) : nullptr;
        EXPECT_TRUE(RunSkill(name, offset == near.end() ? Vec2(7, 0) : offset->second, 12, eachFrame)) << name;
        RunSeconds(1);
        EXPECT_LT(player->health->CurrentHealthValue(), before) << name;
    }
}

// The ultimate looses five volleys of eight rail arrows at difficulty 0; the plain form three heavy shots, each after
// a dash toward the middle.
TEST_F(AirBossTest, TheRailLoosesFiveVolleysOfEightAsTheUltimateAndThreeHeavyShotsOtherwise) {
    // Each flight of a pooled arrow is timed anew.
    std::set<std::pair<int, int>> flights;
    const auto countFlights = [&] {
        for (const auto& arrow : Scenes::FindComponents<WindArcherChargedArrow>())
            if (arrow->isLarge && !arrow->IsSpent()) flights.insert({arrow.InstanceId(), arrow->flyStopwatchID});
    };
    boss->bossUltimateState->queueUltimate = true;
    EXPECT_TRUE(RunSkill("AirBossAirRail", {6, 0}, 15, countFlights));
    EXPECT_EQ(flights.size(), 40u);
    flights.clear();
    EXPECT_TRUE(RunSkill("AirBossAirRail", {7, 0}, 12, countFlights));
    EXPECT_EQ(flights.size(), 3u);
}

// Caught on the first dash, a player ends the skill: there is no second dash, and the tornado stays a moment.
TEST_F(AirBossTest, ATornadoDashThatCatchesAPlayerEndsAfterOneDash) {
    int dashes = 0;
    bool wasDashing = false;
    bool tornadoLeft = false;
    EXPECT_TRUE(RunSkill("AirBossTornadoDash", {5, 0}, 10, [&] {
        StepIntoTheTornado();
        const bool dashing = boss->movement->dashTimer > 0 && boss->IsInState("AirBossTornadoDash") &&
                             GetAnimTime(boss->anim) < 1 && boss->anim->IsPlaying("DashRight");
        if (dashing && !wasDashing) ++dashes;
        wasDashing = dashing;
        for (const auto& tornado : Scenes::FindComponents<Tornado>()) tornadoLeft |= !tornado->AttackComplete();
    }));
    EXPECT_EQ(dashes, 1);
    EXPECT_TRUE(tornadoLeft);
    EXPECT_LT(player->health->CurrentHealthValue(), 100000);
}

// A player drawn into the vortex is held in a tornado, and the vortex is gone at once.
TEST_F(AirBossTest, TheVortexDrawsAPlayerInAndHoldsThemInATornado) {
    bool caught = false, vortexGoneWhenCaught = true;
    EXPECT_TRUE(RunSkill("AirBossVortex", {3, -1}, 10, [&] {
        if (caught || Scenes::FindComponents<Tornado>().empty()) return;
        caught = true;
        vortexGoneWhenCaught = Scenes::FindComponents<AirBossVortex>().empty();
    }));
    EXPECT_TRUE(caught);
    EXPECT_TRUE(vortexGoneWhenCaught);
    EXPECT_LT(player->health->CurrentHealthValue(), 100000);
}

// He slides to the side away from his target, turns to face the arena and throws three twisters.
TEST_F(AirBossTest, TheTwisterSlideGoesToTheFarSideAndThrowsThree) {
    std::set<int> twisters;
    float farthestX = 0;
    EXPECT_TRUE(RunSkill("AirBossTwisterSlide", {-6, -2}, 10, [&] {
        for (const auto& twister : Scenes::FindComponents<Twister>()) twisters.insert(twister.InstanceId());
        farthestX = std::max(farthestX, boss->Position().x - boss->stageCenter.x);
    }));
    EXPECT_EQ(twisters.size(), 3u);
    EXPECT_GT(farthestX, 2.5f) << "a target on the left sends him to the right";
}

// His arrows burst the balls of wind they are shot at into rings of arrows.
TEST_F(AirBossTest, TheArrowBallsBurstIntoRingsOfArrows) {
    size_t balls = 0, ringArrows = 0;
    EXPECT_TRUE(RunSkill("AirBossWindArrowBall", {8, 0}, 10, [&] {
        balls = std::max(balls, Scenes::FindComponents<WindArrowBall>().size());
        ringArrows = std::max(ringArrows, Scenes::FindComponents<Arrow>().size());
    }));
    EXPECT_EQ(balls, 3u);
    EXPECT_GE(ringArrows, 12u);
}

TEST_F(AirBossTest, HisBallOfWindShowsWhileHeTauntsAndAStaggerComesOnlyWhenHeIdles) {
    Hit(10);
    EXPECT_FALSE(boss->IsInState("Hurt"));
    boss->fsm->ChangeState("Idle");
    RunFrames(1);
    EXPECT_TRUE(Air()->AirBallShown());
    Hit(10);
    EXPECT_TRUE(boss->IsInState("Hurt"));
    EXPECT_FALSE(Air()->AirBallShown());
    EXPECT_TRUE(RunUntil([&] { return boss->IsInState("Ready"); }, 3));
}

// His arena's middle lies 3 units below where he appears, and his defeat ends with him gone in a gust and the way open.
TEST_F(AirBossTest, HisDefeatEndsWithHimGoneAndTheWayOpen) {
    EXPECT_NEAR_VEC2(boss->stageCenter, Scenes::Find("BossRoom/BossSpawnPosition")->Position() - Vec2(0, 3), 0.01f);
    Hit(5000);
    ASSERT_TRUE(RunUntil([&] { return boss->IsInState("Dead"); }, 1));
    EXPECT_TRUE(RunUntil([&] { return room->exitSpawned; }, 20));
    EXPECT_FALSE(boss);
}

// The flock over the causeway takes off once, for a player's feet and nothing else.
TEST_F(AirBossTest, TheBirdsFlyUpOnceAndOnlyForAPlayer) {
    const auto trigger = Scenes::FindComponent<AirBossBirdTrigger>();
    ASSERT_TRUE(trigger);
    const Vec2 perch = trigger->Position(), away = perch + Vec2(0, -6);
    boss->fsm->ChangeState("Idle");
    boss->SetPosition(perch);
    RunFrames(3);
    EXPECT_FALSE(trigger->triggered) << "the boss sets no birds off";
    player->SetPosition(perch);
    RunFrames(3);
    EXPECT_TRUE(trigger->triggered);
    EXPECT_EQ(trigger->birdEmitter->ParticleCount(), 10);
    player->SetPosition(away);
    RunFrames(3);
    player->SetPosition(perch);
    RunFrames(3);
    EXPECT_EQ(trigger->birdEmitter->ParticleCount(), 10) << "a second crossing sets off no more";
}

}  // namespace
