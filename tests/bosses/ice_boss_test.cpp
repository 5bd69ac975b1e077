/*
 * Plays the ice boss in her own level and judges her by the states she passes through and by what
 * she leaves in the scene. The pattern tests share one helper, which starts a chosen pattern and
 * returns the names seen until Idle; these are compared with fixed lists at difficulty 0 and with
 * her own pattern table at level two. The other tests force a state or deal blows, then poll until
 * a condition holds or its time limit runs out. Difficulty has to be chosen before the fixture's
 * set-up, since the number of patterns depends on it.
 */
#include "bosses/ice/ice_boss.h"

#include "areaeffects/ice/blizzard.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "attacks/projectiles/water/water_barrage.h"
#include "attacks/thrown/water_bomb.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/run_counters.h"
#include "player/player.h"
#include "rooms/boss/boss_room.h"
#include "support/boss_fixture.h"
#include "support/engine_fixture.h"

namespace {

class IceBossTest : public BossLevelTest {
protected:
    IceBossTest() : BossLevelTest("IceBossLevel") {}

    // The names of the states that it passes through until it idles, from a pattern that it begins now.
    std::vector<std::string> PlayPattern(int pattern, bool ultimateDue) {
        // Settling in Idle first lets an earlier pattern's leftovers pass, so that calls in a row
        // start from the same places.
        boss->fsm->ChangeState("Idle");
        RunSeconds(1.5f);
        boss->SetPosition(boss->stageCenter);
        player->SetPosition(boss->stageCenter + Vec2(6, 2));
        RunFrames(2);
        boss->bossUltimateState->SetUltIsReady(ultimateDue);
        boss->attackPatternIndex = pattern;
        // One before the first skill, so that the transition steps on to index 0 and no skill of
        // the pattern is missed.
        boss->attackIndex = -1;
        boss->TransitionToNextState();
        std::vector<std::string> states;
        const bool idled = RunUntil(
            [&] {
                // The ultimate runs in the same state as the plain barrage, so only the flag tells
                // them apart, and it gets a name of its own here.
                const bool ultimate = boss->IsInState("IceBossWaterBarrage") && boss->bossUltimateState->isUltimate;
                const std::string now = ultimate ? "ultimate" : boss->fsm->CurrentStateName();
                // The state is polled many times while it lasts, so a name is kept only when it
                // changes; the same skill twice in a row would show as one.
                if (states.empty() || states.back() != now) states.push_back(now);
                return boss->IsInState("Idle");
            },
            40);
        EXPECT_TRUE(idled) << "pattern " << pattern;
        // The last name is the Idle that ended the run, which the expected lists leave out.
        states.pop_back();
        return states;
    }
};

// What a still player cannot be struck by is moved into: where a bomb lands, or into a blizzard's path.
TEST_F(IceBossTest, EachSkillHurtsAndEndsInIdle) {
    const std::map<std::string, std::function<void()>> standIn = {
        {"IceBossWaterBomb",
         [&] {
             // Only a bomb already thrown has its landing spot used; until then the player stays
             // put.
             for (const Ref<WaterBomb>& bomb : Scenes::FindComponents<WaterBomb>())
                 if (bomb->throwInitiated) return player->SetPosition(bomb->targetPosition);
         }},
        {"IceBossBlizzard", [&] {
             for (const Ref<Blizzard>& blizzard : Scenes::FindComponents<Blizzard>())
                 return player->SetPosition(blizzard->Position());
         }}};
    for (const auto& [name, state] : boss->fsm->States()) {
        // The prefix passes over the states that are not her skills, such as Idle and Hurt.
        if (!name.starts_with("IceBoss")) continue;
        const int before = player->health->CurrentHealthValue();
        const auto found = standIn.find(name);
        EXPECT_TRUE(RunSkill(name, {7, 0}, 10, found == standIn.end() ? nullptr : found->second)) << name;
        // Leaves time for blows that land after the skill's own state has ended.
        RunSeconds(1.5f);
        EXPECT_LT(player->health->CurrentHealthValue(), before) << name;
        EXPECT_FALSE(boss->health->IsInvulnerable()) << name;
    }
}

// Each pattern plays its first three skills at difficulty 0, the first ending in the ultimate barrage when that is due.
TEST_F(IceBossTest, StepsThroughEveryPatternAndEndsTheFirstInTheUltimate) {
    const std::vector<std::vector<std::string>> expected = {
        {"IceBossWaterBomb", "IceBossIceLance", "IceBossIceSword"},
        {"IceBossWaterBarrage", "IceBossIceSword", "IceBossBlizzard"},
        {"IceBossIceSword", "IceBossIceLance", "IceBossWaterBarrage"}};
    // Stops the test on a mismatch, before the loop indexes by pattern.
    ASSERT_EQ(boss->attackPatternList.size(), expected.size());
    for (int pattern = 0; pattern < std::ssize(expected); ++pattern)
        EXPECT_EQ(PlayPattern(pattern, false), expected[pattern]) << "pattern " << pattern;
    // The same pattern 0 that ended in IceBossIceSword above now has the ultimate in that third
    // place.
    EXPECT_EQ(PlayPattern(0, true), (std::vector<std::string>{"IceBossWaterBomb", "IceBossIceLance", "ultimate"}));
}

// From the second level on, seven patterns play all five of their skills, as her template lists them.
class IceBossAtLevelTwoTest : public IceBossTest {
protected:
    void SetUp() override {
        // Set ahead of the base set-up, which brings up the boss; set afterwards, she would
        // already have her three patterns of difficulty 0.
        RunCounters::startingDifficulty = 2;
        IceBossTest::SetUp();
    }
};

TEST_F(IceBossAtLevelTwoTest, StepsThroughAllSevenPatternsWhole) {
    const auto& rows = boss->patterns;
    ASSERT_EQ(boss->attackPatternList.size(), 7u);
    for (int pattern = 0; pattern < 7; ++pattern)
        EXPECT_EQ(PlayPattern(pattern, false), rows[pattern].skills) << "pattern " << pattern;
    std::vector<std::string> ultimate = rows[0].skills;
    // The ultimate takes the place of the fifth skill, and the four before it stay as they are.
    ultimate.back() = "ultimate";
    EXPECT_EQ(PlayPattern(0, true), ultimate);
}

TEST_F(IceBossTest, TheUltimateRingBurstsIntoArrowsOfIce) {
    boss->fsm->ChangeState("Idle");
    RunSeconds(1.5f);
    boss->bossUltimateState->queueUltimate = true;
    // The barrage is entered directly, so the index is put at its maximum by hand, as if the
    // pattern had run to its end.
    boss->attackIndex = boss->attackIndexCurrentMax;
    boss->fsm->ChangeState("IceBossWaterBarrage");
    size_t mostArrows = 0, ring = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
            size_t arrows = 0, drops = 0;
            for (const Ref<IceShard>& arrow : Scenes::FindComponents<IceShard>()) arrows += arrow->released;
            for (const Ref<WaterBarrage>& drop : Scenes::FindComponents<WaterBarrage>()) drops += !drop->IsSpent();
            // Peaks are kept because drops get spent and arrows come later: the counts at the
            // final Idle would not show how many there were at once.
            mostArrows = std::max(mostArrows, arrows);
            ring = std::max(ring, drops);
            return boss->IsInState("Idle");
        },
        15));
    EXPECT_EQ(ring, 20u);
    EXPECT_GE(mostArrows, 12u);
}

TEST_F(IceBossTest, OnlyAnIdleBossStaggersAndItsWheelBristlesMeanwhile) {
    Hit(10);
    EXPECT_FALSE(boss->IsInState("Hurt"));
    boss->fsm->ChangeState("Idle");
    Hit(10);
    EXPECT_TRUE(boss->IsInState("Hurt"));
    const auto ice = boss.As<IceBoss>();
    EXPECT_TRUE(ice->iceWheelAnim->IsPlaying("IceShardPrep"));
    EXPECT_TRUE(RunUntil([&] { return boss->IsInState("Ready"); }, 3));
}

// Her death lowers her wheel, and her outro ends with her gone and the way open.
TEST_F(IceBossTest, HerDefeatLowersHerWheelAndOpensTheWay) {
    const auto ice = boss.As<IceBoss>();
    // Measured relative to her, so that any move of her own cancels out: a wheel 1.0 above her
    // must end 0.75 above.
    const float wheel = ice->iceWheelTrans->Position().y - ice->Position().y;
    Hit(5000);
    ASSERT_TRUE(RunUntil([&] { return boss->IsInState("Dead"); }, 1));
    EXPECT_NEAR(ice->iceWheelTrans->Position().y - ice->Position().y, wheel - 0.25f, 0.01f);
    EXPECT_TRUE(RunUntil([&] { return room->exitSpawned; }, 20));
    // The reference tests false once the boss is destroyed, so nothing may be read through it
    // after the exit has appeared.
    EXPECT_FALSE(boss);
}

}  // namespace
