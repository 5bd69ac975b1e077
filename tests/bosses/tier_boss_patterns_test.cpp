#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/figure_ring.h"
#include "game/run_counters.h"
#include "level/level.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// A tier's boss has three patterns at first, two more with each level, and all of them in a boss rush.
struct PatternCase {
    std::string_view boss;
    std::string_view firstSkill;
    std::string_view ultimate;
    int difficulty;
    bool bossRush;
    size_t patterns;
    int health;  // 0 where its template alone decides
    // The skill of the first pattern whose place the ultimate takes, the last that the fight plays; empty where
    // another test holds the patterns to their skills.
    std::string_view replaced = {};

    friend void PrintTo(const PatternCase& row, std::ostream* out) {
        *out << row.boss << " at " << row.difficulty << (row.bossRush ? " in a boss rush" : "");
    }
};

class TierBossPatterns : public GameTest, public testing::WithParamInterface<PatternCase> {};

TEST_P(TierBossPatterns, GrowWithTheDifficulty) {
    const PatternCase& c = GetParam();
    RunCounters::startingDifficulty = c.difficulty;
    Level::isBossRushMode = c.bossRush;
    SpawnPlayer();
    const Ref<Boss> boss = Instantiate(Format("Bosses/{}", c.boss), {.position = Vec2(0, 6)})->GetInChildren<Boss>();
    RunFrames(1);
    ASSERT_EQ(boss->attackPatternList.size(), c.patterns);
    EXPECT_EQ(boss->attackPatternList.front().front()->name, c.firstSkill);
    EXPECT_EQ(boss->bossUltimateState->name, c.ultimate);
    if (c.health) EXPECT_EQ(boss->health->CurrentHealthValue(), c.health);
    if (!c.replaced.empty()) {
        const auto& first = boss->attackPatternList.front();
        const size_t played = std::min(first.size(), static_cast<size_t>(boss->attackIndexCurrentMax));
        EXPECT_EQ(first[played - 1]->name, c.replaced);
    }
}

// Each pattern plays the first three, four or five of its skills in its template's order, and the boss idles after
// them; when the ultimate is due, the first pattern's last played skill is the ultimate.
TEST_P(TierBossPatterns, StepsThroughEachPatternAndEndsTheFirstInTheUltimate) {
    const PatternCase& c = GetParam();
    RunCounters::startingDifficulty = c.difficulty;
    Level::isBossRushMode = c.bossRush;
    const Ref<Player> player = SpawnPlayer();
    player->health->healthStat.Initialize(100000);
    const Ref<Boss> boss = Instantiate(Format("Bosses/{}", c.boss), {.position = Vec2(0, 6)})->GetInChildren<Boss>();
    RunFrames(1);
    const auto play = [&](int pattern, bool ultimateDue) {
        boss->fsm->ChangeState("Idle");
        RunFrames(2);
        boss->SetPosition(boss->stageCenter);
        player->SetPosition(boss->stageCenter + Vec2(6, -2));
        boss->bossUltimateState->SetUltIsReady(ultimateDue);
        boss->attackPatternIndex = pattern;
        boss->attackIndex = -1;
        boss->TransitionToNextState();
        std::vector<std::string> played;
        // A move of its own between skills, such as a dash to a skill's place, is none of the pattern's.
        const auto isSkill = [&](const std::string& name) {
            if (name == "Idle" || name == boss->bossUltimateState->name) return true;
            return std::ranges::any_of(boss->attackPatternList, [&](const auto& skills) {
                return std::ranges::any_of(skills, [&](const auto& skill) { return skill->name == name; });
            });
        };
        const bool idled = RunUntil(
            [&] {
                const bool ultimate = boss->fsm->CurrentStateName() == boss->bossUltimateState->name &&
                                      boss->bossUltimateState->isUltimate;
                const std::string now = ultimate ? "ultimate" : boss->fsm->CurrentStateName();
                if (isSkill(boss->fsm->CurrentStateName()) && (played.empty() || played.back() != now))
                    played.push_back(now);
                return boss->IsInState("Idle");
            },
            60);
        EXPECT_TRUE(idled) << "pattern " << pattern;
        played.pop_back();
        return played;
    };
    const size_t length = static_cast<size_t>(boss->attackIndexCurrentMax);
    std::vector<std::string> first;
    for (int pattern = 0; pattern < std::ssize(boss->attackPatternList); ++pattern) {
        std::vector<std::string> expected;
        for (const auto& skill : boss->attackPatternList[static_cast<size_t>(pattern)]) expected.push_back(skill->name);
        expected.resize(std::min(expected.size(), length));
        if (pattern == 0) first = expected;
        EXPECT_EQ(play(pattern, false), expected) << "pattern " << pattern;
    }
    first.back() = "ultimate";
    EXPECT_EQ(play(0, true), first);
}

constexpr PatternCase Earth(int difficulty, bool bossRush, size_t patterns) {
    return {"EarthBoss", "EarthBossRockThrow", "EarthBossLeapAttack", difficulty, bossRush, patterns, 0};
}

constexpr PatternCase Ice(int difficulty, bool bossRush, size_t patterns) {
    return {"IceBoss", "IceBossWaterBomb", "IceBossWaterBarrage",  difficulty,
            bossRush,  patterns,           1500 + 125 * difficulty};
}

constexpr PatternCase Air(int difficulty, bool bossRush, size_t patterns, std::string_view replaced = {}) {
    return {"AirBoss", "AirBossGaleBlast", "AirBossAirRail",        difficulty,
            bossRush,  patterns,           1500 + 125 * difficulty, replaced};
}

constexpr PatternCase Lightning(int difficulty, bool bossRush, size_t patterns, std::string_view replaced = {}) {
    return {"LightningBoss",
            "LightningBossThunderDrum",
            "LightningBossTeleStrike",
            difficulty,
            bossRush,
            patterns,
            1500 + 125 * difficulty,
            replaced};
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TierBossPatterns,
    testing::Values(Earth(0, false, 3), Earth(1, false, 5), Earth(2, false, 7), Earth(0, true, 7), Ice(0, false, 3),
                    Ice(1, false, 5), Ice(2, false, 7), Ice(0, true, 7), Air(0, false, 3, "AirBossTwisterSlide"),
                    Air(1, false, 5, "AirBossTornadoDash"), Air(2, false, 7, "AirBossWindArrowBall"), Air(0, true, 7),
                    Lightning(0, false, 3, "LightningBossSkyJavelin"), Lightning(1, false, 5, "LightningBossShrinkBox"),
                    Lightning(2, false, 7, "LightningBossChainSpin"), Lightning(0, true, 7)),
    [](const auto& test) {
        return Format("{}{}AtDifficulty{}", test.param.boss, test.param.bossRush ? "BossRush" : "Run",
                      test.param.difficulty);
    });

// Every boss is drawn again above the effects, ringed, on the sprite that shows it, which for some is not the one that
// they are made with.
TEST_F(GameTest, EveryBossIsRingedOnTheSpriteThatShowsIt) {
    SpawnPlayer();
    for (const char* name : {"FireBoss", "IceBoss", "EarthBoss", "AirBoss", "LightningBoss", "FinalBoss"}) {
        const Ref<SceneObject> made = Instantiate(Format("Bosses/{}", name), {.position = Vec2(0, 6)});
        const Ref<Boss> boss = made->GetInChildren<Boss>();
        RunFrames(2);
        const Ref<FigureRing> ring = FigureRing::Of(*boss);
        ASSERT_TRUE(ring) << name;
        EXPECT_TRUE(ring->Shows()) << name;
        EXPECT_EQ(ring->Is(), FigureRing::Kind::Boss) << name;
        made->Destroy();
        RunFrames(1);
    }
}

}  // namespace
