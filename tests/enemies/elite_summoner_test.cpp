/*
 * Makes an elite summoner cast its orb skill, then checks how many orbs it calls and how it takes
 * their loss. Helpers spawn it, force a cast through its state machine and count orbs by type,
 * inactive ones included. A cast must come before the counts and kills, which work on the orbs it
 * made.
 */
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/uniques/orb_familiars.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

class EliteSummoner : public EnemyTest {
protected:
    Ref<Enemy> Summon() { return SpawnEnemy("SuperSummoner", {8, 0}); }
    template <class Orb>
    static int Count() {
        return static_cast<int>(Scenes::FindComponents<Orb>(Inactive::Include).size());
    }
    // Ending in Idle lets the next call enter the skill afresh.
    static void Cast(Enemy& elite) {
        elite.fsm->ChangeState("SuperSummonerOrbMinion");
        RunFrames(2);
        elite.fsm->ChangeState("Idle");
    }
};

TEST_F(EliteSummoner, CallsChargingOrbsUpToTwelveAndTheOthersByTheDifficulty) {
    for (const auto& [difficulty, sideOrbs] : {std::pair{0, 0}, {2, 3}}) {
        SetDifficulty(difficulty);
        const Ref<Enemy> elite = Summon();
        // The first cast brings seven; seven more would make 14, but the count stops at twelve.
        for (const int expected : {7, 12, 12}) {
            Cast(*elite);
            EXPECT_EQ(Count<OrbChargeFamiliar>(), expected) << "at difficulty " << difficulty;
        }
        EXPECT_EQ(Count<OrbRevolveFamiliar>(), sideOrbs);
        EXPECT_EQ(Count<OrbShootFamiliar>(), sideOrbs);
        elite->DestroyObject();
        // Enemies left over would be counted in the next difficulty's round.
        for (const Ref<Enemy>& orb : Scenes::FindComponents<Enemy>(Inactive::Include)) orb->DestroyObject();
        RunFrames(2);
    }
}

TEST_F(EliteSummoner, ReelsWhenItsLastOrbFalls) {
    const Ref<Enemy> elite = Summon();
    Cast(*elite);
    RunSeconds(1.5f);
    const auto orbs = Scenes::FindComponents<OrbChargeFamiliar>(Inactive::Include);
    ASSERT_FALSE(orbs.empty());
    for (size_t i = 0; i < orbs.size(); ++i) {
        // Checked before each kill, so even one remaining orb must keep it from reeling.
        EXPECT_FALSE(elite->IsInState("Hurt")) << "it reels with orbs still about";
        Strike(*orbs[i], PlayerHit(1000));
        RunFrames(2);
    }
    EXPECT_TRUE(elite->IsInState("Hurt"));
}
