/*
 * Checks the attacks of wind enemies by the shots they loose, the circles they open and the evade
 * stat they raise. Shots are gathered through a static event: while a test of the fixture lives, a
 * listener appends each shot's direction to one list shared by the file. That keeps shots
 * countable after they are gone, and in the order they were loosed. Skills are entered through the
 * enemy's fsm, and time then runs until the state is left.
 */
#include "attacks/projectiles/projectile.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scenes.h"
#include "fx/markers/casting_circle.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Every shot that set off while a test watched, by where it flew.
std::vector<Vec2> shotsLoosed;
// A plain function, so that the fixture can hand the event the same pointer to add and to remove.
void Loosed(Projectile& shot) { shotsLoosed.push_back(shot.moveVector); }

class WindFamily : public EnemyTest {
protected:
    WindFamily() {
        // The list outlives each fixture, so shots of an earlier test would otherwise be counted
        // here.
        shotsLoosed.clear();
        Projectile::projectileShootEvent.Add(&Loosed);
    }
    // The event is static and would keep calling the listener after the test if it were not taken
    // off.
    ~WindFamily() override { Projectile::projectileShootEvent.Remove(&Loosed); }
};

// Clockwise from up, in whole degrees.
int Bearing(Vec2 direction) {
    // With x given before y the angle starts at up and grows clockwise: (1, 0) gives 90, while
    // (-1, 0) gives -90, which the added turn makes 270.
    return (Math::RoundToInt(std::atan2(direction.x, direction.y) * Math::RadToDeg) + 360) % 360;
}

TEST_F(WindFamily, TheZoneEnemyLoosesThreeWarningPairsAndAWheelOfPairsThatGrowsWithTheDifficulty) {
    for (const auto& [difficulty, pairs] : {std::pair{0, 3 + 16}, {1, 3 + 20}, {2, 3 + 24}}) {
        SetDifficulty(difficulty);
        // The fixture clears the list once per test, but each difficulty needs a count of its own.
        shotsLoosed.clear();
        const Ref<ZoneEnemy> zone = SpawnEnemy("WindZoneEnemy", {3, 0}).As<ZoneEnemy>();
        zone->fsm->ChangeState("Attack");
        ASSERT_TRUE(RunUntil([&] { return !zone->fsm->IsIn("Attack"); }, 8)) << "at difficulty " << difficulty;
        // Stops the test on a wrong count, which also guards the indexing below. At difficulty 0
        // it is 19 pairs, so 38 shots.
        ASSERT_EQ(static_cast<int>(shotsLoosed.size()), 2 * pairs) << "at difficulty " << difficulty;
        // Each pair flies both ways; the first starts at one of four spokes, and the warnings do not turn.
        const int first = Bearing(shotsLoosed[0]);
        EXPECT_TRUE(first == 40 || first == 120 || first == 200 || first == 280) << first;
        for (size_t pair = 0; pair < shotsLoosed.size() / 2; ++pair) {
            // The wheel begins on the warnings' own line and turns ten degrees a pair: pair 3 adds
            // 0, pair 4 adds 10, pair 18 adds 150. From a first bearing of 280, pair 18 flies at
            // 70 and 250.
            const int turn = static_cast<int>(pair) < 3 ? 0 : 10 * (static_cast<int>(pair) - 3);
            EXPECT_EQ(Bearing(shotsLoosed[2 * pair]), (first + turn) % 360) << "pair " << pair;
            EXPECT_EQ(Bearing(shotsLoosed[2 * pair + 1]), (first + turn + 180) % 360) << "pair " << pair;
        }
        zone->DestroyObject();
        RunFrames(2);
    }
}

TEST_F(WindFamily, TheLancersFlurryLoosesSevenGustsWithinItsNarrowCone) {
    SetDifficulty(2);
    const Ref<Enemy> lancer = SpawnEnemy("WindLancer", {5, 0});
    RunFrames(2);
    lancer->fsm->GetState<Enemy::SkillState>("WindLancerWindFlurry")->Transition(false);
    ASSERT_TRUE(RunUntil([&] { return !lancer->fsm->IsIn("WindLancerWindFlurry"); }, 6));
    ASSERT_EQ(shotsLoosed.size(), 7u);
    // An eighth of the aim to either side is about 7.1 degrees; the half degree is tolerance.
    const float halfCone = std::atan(0.125f) * Math::RadToDeg + 0.5f;
    const Vec2 aim = (player->Position() - lancer->Position()).Normalized();
    for (const Vec2 gust : shotsLoosed) EXPECT_LE(std::abs(SignedAngle(aim, gust)), halfCone);
}

// The circle that marks where the slam comes down closes as the lancer lands, and when it is cut short in the air.
TEST_F(WindFamily, TheLancersSlamClosesItsCircleAsItLandsOrIsCutShort) {
    SetDifficulty(2);
    const auto openCircles = [] { return Scenes::FindComponents<CastingCircle>().size(); };
    for (const bool cutShort : {false, true}) {
        const Ref<Enemy> lancer = SpawnEnemy("WindLancer", {5, 0});
        RunFrames(2);
        // Counted with the lancer already there, so the difference is down to the slam alone.
        const size_t before = openCircles();
        lancer->fsm->GetState<Enemy::SkillState>("WindLancerWindSlam")->Transition(false);
        RunFrames(2);
        ASSERT_EQ(openCircles(), before + 1);
        if (cutShort) {
            RunSeconds(0.3f);
            lancer->fsm->ChangeState("Idle");
        } else {
            ASSERT_TRUE(RunUntil([&] { return !lancer->fsm->IsIn("WindLancerWindSlam"); }, 6));
        }
        // Both endings get the same second for the circle to go before the count must be back
        // where it began.
        RunSeconds(1);
        EXPECT_EQ(openCircles(), before) << (cutShort ? "cut short" : "landed");
        lancer->DestroyObject();
        RunFrames(2);
    }
}

TEST_F(WindFamily, TheKnightsWhirlTurnsAsideEveryBlowUntilItTurnsOneAndThenDartsOffOrBreaks) {
    for (const bool dashReady : {false, true}) {
        const Ref<Enemy> knight = SpawnEnemy("WindKnight", {6, 0});
        RunFrames(2);
        const auto dash = knight->fsm->GetState<Enemy::SkillState>("WindKnightShieldDash");
        knight->fsm->GetState<Enemy::SkillState>("WindKnightAirShield")->Transition(false);
        RunFrames(3);
        ASSERT_FLOAT_EQ(knight->health->evadeStat.CurrentValue(), 1) << "no whirl";
        // Must come before the evade is announced, as that is when the knight either dashes or
        // merely drops its whirl. Thirty seconds outlasts the round.
        if (!dashReady) dash->StartCooldown(30);
        // Announces a turned blow directly, so no real hit has to be landed.
        knight->health->AnnounceEvadeEvent();
        RunFrames(1);
        EXPECT_EQ(knight->fsm->IsIn("WindKnightShieldDash"), dashReady);
        if (dashReady) EXPECT_TRUE(RunUntil([&] { return !knight->fsm->IsIn("WindKnightShieldDash"); }, 2));
        EXPECT_FLOAT_EQ(knight->health->evadeStat.CurrentValue(), 0) << "the whirl outlived the blow it turned";
        knight->DestroyObject();
        RunFrames(2);
    }
}

}  // namespace
