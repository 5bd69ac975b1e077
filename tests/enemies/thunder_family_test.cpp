/*
 * Plays out the skills of five enemies in a live scene and checks what each leaves behind: blasts,
 * darts, javelins, spikes, bombs, or a changed stat. A test spawns an enemy by name, pushes it
 * into one skill with Transition(false), then lets game time run until a condition holds or a
 * limit passes. Spawned attacks are looked up across the whole scene and not through their caster.
 * A test that plays two rounds therefore destroys the first enemy and lets time pass before the
 * next.
 */
#include "areaeffects/lightning/ion_spike.h"
#include "areaeffects/lightning/shock_bomb.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "attacks/projectiles/lightning/shock_shots.h"
#include "attacks/thrown/thunder_javelin.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using ThunderFamily = EnemyTest;

// Searches the scene anew at every call, so a result shows the moment of the call and includes
// leftovers of earlier rounds.
template <class T>
std::vector<Ref<T>> All() {
    return Scenes::FindComponents<T>();
}

// The state found is dereferenced unchecked, so the name must be that of a skill state in this
// enemy's fsm.
Enemy::SkillState& Skill(const Ref<Enemy>& enemy, std::string_view name) {
    return *enemy->fsm->GetState<Enemy::SkillState>(name);
}

// Reads 1 when pushes act in full and 0.25 while the knight's shield is up; the tests use it to
// tell whether the shield stands.
float Knockback(const Ref<Enemy>& enemy) { return enemy->health->knockbackModifierStat.ModifiedValue(); }

TEST_F(ThunderFamily, TheKnightsShieldAnswersItsFirstStaggerWithOneBoltAndHoldsOffPushesUntilItHasFallen) {
    SetDifficulty(1);
    const Ref<Enemy> knight = SpawnEnemy("ThunderKnight", {6, 0});
    Enemy::SkillState& shield = Skill(knight, "ThunderKnightThunderShield");
    ASSERT_TRUE(shield.Transition(false));
    // Kept for later, as the bolt's delay is expected to be twice this wind-up.
    const float windup = shield.StdWindupTime();
    ASSERT_TRUE(RunUntil([&] { return !knight->fsm->IsIn("ThunderKnightThunderShield"); }));
    EXPECT_FLOAT_EQ(Knockback(knight), 0.25f) << "the shield outlives the skill";
    EXPECT_FALSE(shield.IsReady()) << "while its shield is up";

    Strike(*knight, PlayerHit(1));
    ASSERT_TRUE(RunUntil([] { return !All<ThunderBlast>().empty(); }, 1));
    const Ref<ThunderBlast> blast = All<ThunderBlast>()[0];
    EXPECT_FLOAT_EQ(blast->atkRadius, 3);
    EXPECT_FLOAT_EQ(blast->delayTime, 2 * windup);
    EXPECT_FLOAT_EQ(Knockback(knight), 0.25f) << "until the bolt has fallen";
    // The limit is the bolt's whole delay plus half a second of slack, so the shield has to drop
    // soon after the bolt falls.
    ASSERT_TRUE(RunUntil([&] { return Knockback(knight) == 1; }, 2 * windup + 0.5f));

    RunSeconds(0.5f);
    Strike(*knight, PlayerHit(1));
    RunSeconds(0.3f);
    // The search would find the first blast too, so this also needs that one to be gone by now.
    EXPECT_TRUE(All<ThunderBlast>().empty()) << "a second stagger calls a second bolt";
    knight->DestroyObject();
    RunFrames(2);

    // Unstruck, it lapses after its four seconds with no bolt.
    const Ref<Enemy> calm = SpawnEnemy("ThunderKnight", {12, 0});
    ASSERT_TRUE(Skill(calm, "ThunderKnightThunderShield").Transition(false));
    ASSERT_TRUE(RunUntil([&] { return Knockback(calm) < 1; }, 2));
    // Together with the next wait this brackets the lapse: still up 3.5 seconds after it rose,
    // down before 5.
    RunSeconds(3.5f);
    EXPECT_FLOAT_EQ(Knockback(calm), 0.25f);
    ASSERT_TRUE(RunUntil([&] { return Knockback(calm) == 1; }, 1.5f));
    EXPECT_TRUE(All<ThunderBlast>().empty());
}

TEST_F(ThunderFamily, TheArchersSpreadLoosesFiveDartsTheFirstStraightAtItsTargetAndTheRestWithinTheFan) {
    SetDifficulty(1);
    const Ref<Enemy> archer = SpawnEnemy("ThunderArcher", {5, 0});
    Enemy::SkillState& spread = Skill(archer, "ThunderArcherThunderSpread");
    ASSERT_TRUE(spread.Transition(false));
    // Copied before time runs, so the darts are measured against the aim the skill began with.
    const Vec2 aim = spread.targetVector;
    std::vector<Ref<ShockDart>> seen;
    std::vector<Vec2> flights;
    // The condition doubles as a recorder. Each time it is tried it notes the darts not met
    // before, with their direction at first sight, so one that vanishes before the skill ends
    // still counts.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const Ref<ShockDart>& dart : All<ShockDart>()) {
                if (std::ranges::find(seen, dart) != seen.end()) continue;
                seen.push_back(dart);
                flights.push_back(dart->moveVector);
            }
            return !archer->fsm->IsIn("ThunderArcherThunderSpread");
        },
        5));
    ASSERT_EQ(flights.size(), 5u);
    EXPECT_NEAR(Dot(flights[0], aim), 1, 1e-4f);
    // The fan's edges lie a fifth of the aim to either side of it.
    const float edge = Dot(aim, (aim + Vec2(-aim.y, aim.x) * 0.2f).Normalized());
    // These are cosines, so a larger value lies closer to the aim. For an aim of (1, 0) the edge
    // runs along (1, 0.2), which gives 1 / sqrt(1.04), about 0.98, or some 11 degrees to either
    // side.
    for (const Vec2 flight : flights) EXPECT_GE(Dot(flight, aim), edge - 1e-4f);
}

TEST_F(ThunderFamily, TheLancerLeapsInPlaceAtATargetCloseByAndStillHurlsItsJavelinPastIt) {
    for (const auto& [distance, inPlace] : {std::pair{2.0f, true}, {7.0f, false}}) {
        SetDifficulty(0);
        const Ref<Enemy> lancer = SpawnEnemy("ThunderLancer", {distance, 0});
        Enemy::SkillState& leap = Skill(lancer, "ThunderLancerThunderJavelin");
        ASSERT_TRUE(leap.Transition(false));
        // Start, aim and target are all taken before the leap, since the checks below measure from
        // where things stood then.
        const Vec2 start = lancer->Position(), aim = leap.targetVector;
        const Vec2 target = player->Position();
        float farthest = 0;
        // Tracks the greatest distance from the start while waiting. The second wait carries on
        // with the same maximum, so it covers the skill from leap to landing.
        ASSERT_TRUE(RunUntil([&] {
            farthest = std::max(farthest, (lancer->Position() - start).Length());
            return !All<ThunderJavelin>().empty();
        }));
        EXPECT_LT((All<ThunderJavelin>()[0]->targetPosition - (target + aim * 0.5f)).Length(), 0.05f);
        ASSERT_TRUE(RunUntil([&] {
            farthest = std::max(farthest, (lancer->Position() - start).Length());
            return !lancer->fsm->IsIn("ThunderLancerThunderJavelin");
        }));
        // Only the hop back after the throw moves one that leapt in place; one that leapt for its target is turned
        // back by the throw at the top of its leap, halfway.
        if (inPlace)
            EXPECT_LT(farthest, 1.25f) << "from " << distance;
        else
            EXPECT_GT(farthest, 1.75f) << "from " << distance;
        lancer->DestroyObject();
        // A javelin still in the scene would end the next round's first wait at once and be
        // measured in place of the new one.
        RunSeconds(1);
    }
}

TEST_F(ThunderFamily, TheMageCutShortInItsWindUpLosesAllThreeSpikesButOnceTheyAreLooseTheyStrike) {
    SetDifficulty(0);
    const Ref<Enemy> mage = SpawnEnemy("ThunderMage", {4, 0});
    ASSERT_TRUE(Skill(mage, "ThunderMageIonSpread").Transition(false));
    RunFrames(2);
    // The spikes are there from the start of the wind-up, well before they can strike.
    ASSERT_EQ(All<IonSpike>().size(), 3u);
    Strike(*mage, PlayerHit(1));
    RunFrames(2);
    ASSERT_FALSE(mage->fsm->IsIn("ThunderMageIonSpread"));
    EXPECT_TRUE(RunUntil([] { return All<IonSpike>().empty(); }, 0.5f)) << "spikes outlive the cut";
    // Also sets the baseline for the second half, where any health lost must come from the steady
    // mage's spikes.
    EXPECT_EQ(PlayerHealthLost(), 0);
    mage->DestroyObject();
    RunFrames(2);

    const Ref<Enemy> steady = SpawnEnemy("ThunderMage", {4, 0});
    Enemy::SkillState& ion = Skill(steady, "ThunderMageIonSpread");
    ASSERT_TRUE(ion.Transition(false));
    // The same blow as before, but held back until the wind-up is complete, which is the point
    // where the spikes stop depending on their mage.
    ASSERT_TRUE(RunUntil([&] { return ion.progress->windupComplete; }));
    Strike(*steady, PlayerHit(1));
    RunFrames(2);
    ASSERT_FALSE(steady->fsm->IsIn("ThunderMageIonSpread"));
    EXPECT_TRUE(RunUntil([&] { return PlayerHealthLost() > 0; }, 1.5f))
        << "loosed spikes strike whatever befalls the mage";
}

TEST_F(ThunderFamily, TheRoguesStarThatStrikesAPlayerBringsItDownOnThemAndItsBombsFallEitherSideOfItsFoe) {
    SetDifficulty(0);
    const Ref<Enemy> rogue = SpawnEnemy("ThunderRogue", {5, 0});
    ASSERT_TRUE(Skill(rogue, "ThunderRogueTeleStab").Transition(false));
    // The test never asks for this state itself; the stab has to lead into it within two seconds.
    ASSERT_TRUE(Reaches(rogue, "ThunderRogueThunderDrop", 2));
    const Vec2 struck = player->Position();  // Its landing's burst throws the player off.
    ASSERT_TRUE(RunUntil([&] { return !rogue->fsm->IsIn("ThunderRogueThunderDrop"); }, 2));
    EXPECT_LT((rogue->Position() - struck).Length(), 1) << "it lands on whom its star struck";
    rogue->DestroyObject();
    RunSeconds(1);

    SetDifficulty(2);
    const Ref<Enemy> bomber = SpawnEnemy("ThunderRogue", {5, 0});
    Enemy::SkillState& bombs = Skill(bomber, "ThunderRogueShockBomb");
    ASSERT_TRUE(bombs.Transition(false));
    ASSERT_TRUE(RunUntil([] { return All<ShockBomb>().size() == 2; }, 1));
    // The aim turned by a quarter. With an aim of (-1, 0) the side is (0, -1), so a bomb one unit
    // above the player gives -1 along the side, 1 once its sign is dropped, and 0 along the aim.
    const Vec2 side = Vec2(-bombs.targetVector.y, bombs.targetVector.x);
    for (const Ref<ShockBomb>& bomb : All<ShockBomb>()) {
        const Vec2 offset = bomb->Position() - player->Position();
        EXPECT_NEAR(std::abs(Dot(offset, side)), 1, 0.05f);
        EXPECT_NEAR(Dot(offset, bombs.targetVector), 0, 0.05f);
    }
}

}  // namespace
