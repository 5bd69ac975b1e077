/*
 * Follows one rival fighter through its dashes, its choice of spells, its health bar and its
 * change of sides. States are forced through its state machine where the test needs a given
 * moment, and its public counters and flags, the health bar and the rosters are read afterwards.
 * It is an enemy unless its target group is switched, which is done before it has run a frame.
 */
#include "enemies/uniques/contestant.h"

#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "game/roster.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"
#include "ui/hud/world_bars.h"

namespace {

class ContestantTest : public EnemyTest {
protected:
    Ref<Contestant> Spawn(Vec2 position) { return SpawnEnemy("Contestant", position).As<Contestant>(); }
};

TEST_F(ContestantTest, ItsArcanaAreReadyAtOnceAndItsDashesComeBackToThreeAtMost) {
    const auto rival = Spawn({20, 10});
    RunFrames(1);
    EXPECT_TRUE(rival->tornadoReady && rival->swordThrowReady && rival->fireballReady);
    EXPECT_EQ(rival->dashCharges, 4);
    // The direction is set before the state is entered. The result tells whether the dash ended
    // within a second.
    const auto dash = [&] {
        rival->movement->dashVector = Vec2::Right;
        rival->fsm->ChangeState("Dash");
        return RunUntil([&] { return !rival->IsInState("Dash"); }, 1);
    };
    ASSERT_TRUE(dash());
    EXPECT_EQ(rival->dashCharges, 3) << "no refill above two";
    EXPECT_FALSE(rival->dashAvailable) << "a pause after each dash";
    ASSERT_TRUE(dash());
    RunFrames(1);
    // The second dash takes it from 3 charges to 2, where a refill brings it straight back to 3.
    // The 4 it starts with are never regained.
    EXPECT_EQ(rival->dashCharges, 3) << "back to three at once";
    RunSeconds(3);
    EXPECT_EQ(rival->dashCharges, 3) << "never back to four";
    EXPECT_TRUE(rival->dashAvailable);
}

TEST_F(ContestantTest, ItChoosesItsArcanaByTheDistanceToItsTarget) {
    const struct {
        float distance;
        const char* cast;
    } rows[] = {{5.5f, "Fireball"}, {7, "SwordThrow"}, {2, "Tornado"}};
    // The rows run from middle to far to near: 5.5 units calls for the fireball, 7 for the sword
    // throw and 2 for the tornado.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cast);
        const auto rival = Spawn({row.distance, 0});
        rival->dashAvailable = false;  // It would otherwise dash in as often as not.
        rival->fsm->ChangeState("Chase");
        EXPECT_TRUE(Reaches(rival, row.cast, 1));
        rival->DestroyObject();
        RunFrames(2);
    }
}

TEST_F(ContestantTest, ItsHealthBarSitsCentredOverItAndGoesWithIt) {
    const auto rival = Spawn({6, 0});
    const Ref<HealthBar> bar = rival->healthBar;
    ASSERT_TRUE(bar);
    const Anchor anchor = bar->Object().GetInChildren<Graphic>()->GetLayout().GetAnchor();
    EXPECT_LT(anchor.min.x, anchor.max.x);
    EXPECT_LT(anchor.min.y, anchor.max.y);
    EXPECT_FLOAT_EQ((anchor.min.x + anchor.max.x) / 2, 0.5f) << "centred on the caster";
    rival->fsm->ChangeState("Dead");
    // The wait leaves time for the death to play out. Both references then read as false, since
    // the objects behind them are gone.
    RunSeconds(12);
    EXPECT_FALSE(rival);
    EXPECT_FALSE(bar);
}

TEST_F(ContestantTest, OnThePlayersSideItHuntsEnemiesLeavesNoLootAndLeavesTheAlliesWhenItDies) {
    // It is created directly, not through the enemy spawner, so that its side is chosen before the
    // first frames run and it joins the allies' roster.
    const auto ally = Instantiate<Contestant>(Contestant::Template(), {.position = Vec2(2, 0)});
    ally->targetEnemyGroup = true;
    RunFrames(2);
    EXPECT_TRUE(Contains(Roster::allies, &ally->Object()));
    EXPECT_FALSE(Contains(Roster::enemies, &ally->Object()));
    EXPECT_EQ(ally->hurtBoxTransform->Name(), "AllyHurtBox");
    const Ref<Enemy> knight = SpawnEnemy("Knight", {6, 0});
    // The knight needs health enough to outlive the blows, so that a drop can be read from it at
    // any point of the wait.
    knight->health->healthStat.Initialize(100000);
    const int before = knight->health->CurrentHealthValue();
    EXPECT_TRUE(RunUntil([&] { return knight->health->CurrentHealthValue() < before; }, 8));
    EXPECT_FALSE(ally->dropLoot);
    ally->fsm->ChangeState("Dead");
    // No frame is run after the change of state, so it has to leave the roster on entering "Dead",
    // not when its object is destroyed.
    EXPECT_FALSE(Contains(Roster::allies, &ally->Object()));
}

}  // namespace
