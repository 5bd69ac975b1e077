/*
 * Plays the earth boss's fight in its real level and watches it from outside, through state names,
 * health and the attacks found in the scene. Tests either set up a pattern with BeginPattern and
 * let the boss choose the skill, or force one state directly. Since most effects come some frames
 * after their cause, the tests step the game until a condition holds or a time limit runs out, and
 * only then check.
 */
#include "bosses/earth/earth_boss.h"

#include "areaeffects/waves/earth_wave.h"
#include "attacks/thrown/thrown_item.h"
#include "attacks/thrown/thrown_poison.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/boss_states.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/run_counters.h"
#include "game/sound/sound_manager.h"
#include "player/player.h"
#include "rooms/boss/boss_room.h"
#include "support/boss_fixture.h"
#include "support/engine_fixture.h"

namespace {

// At difficulty 2, where he has all seven patterns and plays five skills of each.
class EarthBossTest : public BossLevelTest {
protected:
    EarthBossTest() : BossLevelTest("EarthBossLevel") {}

    void SetUp() override {
        // The difficulty must be in place before the base's SetUp brings up the boss, whose
        // patterns depend on it.
        RunCounters::startingDifficulty = 2;
        BossLevelTest::SetUp();
    }

    // From an idle boss in the arena's middle, the next skill of pattern `pattern` after `after` of its skills, with
    // the ultimate ready or not.
    void BeginPattern(int pattern, bool ultimateReady, int after = 0) {
        boss->fsm->ChangeState("Idle");
        RunSeconds(1.5f);
        // Both are placed after the wait, so that nothing that moved meanwhile changes the
        // distance of 7 from which the skill starts.
        boss->SetPosition(boss->stageCenter);
        player->SetPosition(boss->stageCenter + Vec2(7, 0));
        RunFrames(2);
        boss->bossUltimateState->SetUltIsReady(ultimateReady);
        boss->attackPatternIndex = pattern;
        // This is the index of the skill last played, and the transition moves on to the next:
        // with `after` at 0 it is -1, and skill 0 follows. It is set just before the transition,
        // so that no frame runs in between and changes it.
        boss->attackIndex = after - 1;
        boss->TransitionToNextState();
    }

    Ref<EarthBoss> Earth() const { return boss.As<EarthBoss>(); }
};

TEST_F(EarthBossTest, EveryPatternPlaysItsFiveSkillsInOrderAndIdles) {
    ASSERT_EQ(boss->attackPatternList.size(), 7u);
    for (int pattern = 0; pattern < 7; ++pattern) {
        BeginPattern(pattern, false);
        std::vector<std::string> played;
        const bool idled = RunUntil(
            [&] {
                // The state is read again and again while a skill lasts, so a name is added only
                // when it differs from the last one. A pattern with the same skill twice running
                // would be recorded with one entry too few.
                const std::string& state = boss->fsm->CurrentStateName();
                if (state.starts_with("EarthBoss") && (played.empty() || played.back() != state))
                    played.push_back(state);
                // The boss has to have left Idle by the first look, or the recording would end
                // with no skill in it.
                return boss->IsInState("Idle");
            },
            60);
        EXPECT_TRUE(idled) << "pattern " << pattern;
        std::vector<std::string> expected;
        for (const auto& skill : boss->attackPatternList[static_cast<size_t>(pattern)]) expected.push_back(skill->name);
        EXPECT_EQ(played, expected) << "pattern " << pattern;
    }
}

// The poison bombs land round the player, not on him, so that one is seen to throw its ring.
struct SkillCase {
    std::string skill;
    // False leaves the player's health unchecked; it does not demand that he stays unhurt.
    bool hurtsAStillPlayer;

    // By its fields, which a row that gtest cannot print would show as its bytes, padding and all.
    friend void PrintTo(const SkillCase& row, std::ostream* out) {
        *out << row.skill << (row.hurtsAStillPlayer ? ", hurts" : ", spares") << " a player who stands still";
    }
};

// Each row runs as a test of its own, with a freshly set up level and boss.
class EarthBossSkills : public EarthBossTest, public testing::WithParamInterface<SkillCase> {};

TEST_P(EarthBossSkills, HurtsAPlayerWhoStandsStillAndEndsInIdle) {
    const auto& [skill, hurts] = GetParam();
    const int before = player->health->CurrentHealthValue();
    EXPECT_TRUE(RunSkill(skill, {7, 0}, 20)) << skill;
    // What a skill has sent out may still be on its way when the boss is back in Idle.
    RunSeconds(1.5f);
    if (hurts) EXPECT_LT(player->health->CurrentHealthValue(), before) << skill;
}

INSTANTIATE_TEST_SUITE_P(Seven, EarthBossSkills,
                         testing::Values(SkillCase{"EarthBossLeapAttack", true}, SkillCase{"EarthBossRockThrow", true},
                                         SkillCase{"EarthBossDrillAttack", true},
                                         SkillCase{"EarthBossPoisonBomb", false},
                                         SkillCase{"EarthBossEarthPillar", true}, SkillCase{"EarthBossEarthClap", true},
                                         SkillCase{"EarthBossWallWave", true}),
                         [](const auto& test) {
                             // gtest allows only letters, digits and underscores in these names;
                             // cutting the shared prefix turns EarthBossRockThrow into RockThrow.
                             return test.param.skill.substr(std::string_view("EarthBoss").size());
                         });

TEST_F(EarthBossTest, ThePoisonBombsRingThePlayerWhereHeStoodAtTheFirstThrow) {
    boss->fsm->ChangeState("Idle");
    RunSeconds(1.5f);
    boss->SetPosition(boss->stageCenter);
    player->SetPosition(boss->stageCenter + Vec2(7, 0));
    // The arena's furniture may nudge him off the spot; the ring is round where he comes to rest.
    RunFrames(10);
    const Vec2 spot = player->Position();
    // With the index at its maximum, no further skill of the pattern is due after the bombs.
    boss->attackIndex = boss->attackIndexCurrentMax;
    boss->fsm->ChangeState("EarthBossPoisonBomb");
    // The count is of bombs present at one moment, so all six must exist together before their
    // targets are measured.
    ASSERT_TRUE(RunUntil([&] { return Scenes::FindComponents<PoisonBomb>().size() == 6; }, 3));
    for (const Ref<PoisonBomb>& bomb : Scenes::FindComponents<PoisonBomb>())
        EXPECT_NEAR(Distance(bomb->targetPosition, spot), 3, 0.05f);
}

TEST_F(EarthBossTest, TheUltimateLeapsIntoTheMiddleSendsOutAStarOfSpikeWavesAndThenCoolsDown) {
    // Leaves just the last skill of the pattern to play, the one that the ultimate takes over when
    // ready. With five skills, `after` is 4, attackIndex becomes 3 and the skill at index 4 comes
    // next.
    BeginPattern(0, true, boss->attackIndexCurrentMax - 1);
    ASSERT_TRUE(boss->IsInState("EarthBossLeapAttack"));
    EXPECT_TRUE(boss->bossUltimateState->isUltimate);
    ASSERT_TRUE(RunUntil([&] { return Earth()->throwScript->throwComplete; }, 5));
    // The waves are given two frames after the landing to appear.
    RunFrames(2);
    EXPECT_NEAR_VEC2(boss->Position(), boss->stageCenter, 0.5f);
    EXPECT_EQ(Scenes::FindComponents<EarthWave>().size(), 7u);
    ASSERT_TRUE(RunUntil([&] { return boss->IsInState("Idle"); }, 10));
    // With the ultimate spent, the pattern it was played from is not the next one chosen.
    EXPECT_NE(boss->bossReadyState->GetAttackPatternIndex(), 0);
}

// Killed in mid-air he lands as a body: no eruption of his ultimate, no waves, and his death's clip stays.
TEST_F(EarthBossTest, ABossKilledInMidLeapLandsAsABody) {
    BeginPattern(0, true, boss->attackIndexCurrentMax - 1);
    const ThrownItem& thrower = *Earth()->throwScript;
    // Past 0.4 of the flight he is well off the ground, and the blow falls before the landing can
    // begin.
    ASSERT_TRUE(RunUntil([&] { return thrower.throwInitiated && thrower.PercentComplete() > 0.4f; }, 5));
    Hit(100000);
    RunFrames(1);
    ASSERT_TRUE(boss->IsInState("Dead")) << boss->health->CurrentHealthValue();
    ASSERT_TRUE(RunUntil([&] { return thrower.throwComplete; }, 5));
    // Gives a landing time to send out waves or change the clip, so that their absence means
    // something.
    RunFrames(4);
    ASSERT_TRUE(boss->IsInState("Dead"));
    EXPECT_TRUE(Scenes::FindComponents<EarthWave>().empty());
    ASSERT_TRUE(boss->anim->CurrentClip());
    EXPECT_NE(boss->anim->CurrentClip()->name, "Landing");
    EXPECT_TRUE(boss->hurtBoxTransform->IsActiveSelf());
}

TEST_F(EarthBossTest, OnlyAnIdleBossStaggersAndDeathEndsInTheOutro) {
    boss->fsm->ChangeState("EarthBossRockThrow");
    Hit(10);
    EXPECT_FALSE(boss->IsInState("Hurt"));
    boss->fsm->ChangeState("Idle");
    Hit(10);
    EXPECT_TRUE(boss->IsInState("Hurt"));
    Hit(100000);
    RunFrames(1);
    EXPECT_TRUE(boss->IsInState("Dead")) << boss->health->CurrentHealthValue();
    EXPECT_TRUE(RunUntil([&] { return room->exitSpawned; }, 20));
    // The reference turns false once the boss's object is destroyed, so he is gone by the time the
    // exit appears.
    EXPECT_FALSE(boss);
}

TEST_F(EarthBossTest, TheFightPlaysTheQuarrysOwnTrack) {
    // Gives the music time to start once the fight is on.
    RunSeconds(1.5f);
    ASSERT_FALSE(SoundManager::BGMPaused());
    EXPECT_EQ(SoundManager::CurrentBGM()->Clip()->Name(), "EarthBoss");
}

}  // namespace
