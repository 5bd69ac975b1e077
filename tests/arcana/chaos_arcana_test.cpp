#include "arcana/arcana_fixture.h"
#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/chaos/void_shift.h"
#include "areaeffects/fire/dragon_breath.h"
#include "attacks/projectiles/chaos/chaos_ball.h"
#include "engine/scene/scenes.h"

namespace {

using ChaosArcanaTest = ArcanaTest;

// The held ball gathers three orbiting balls a charge, from five to twenty; only a full one leaves a pillar.
TEST_F(ChaosArcanaTest, AChaosBallGrowsWhileHeldAndOnlyAFullOneLeavesAPillar) {
    struct Case {
        int heldFrames;
        int orbiters;
        bool pillar;
    };
    for (const Case c : {Case{1, 5, false}, Case{45, 20, true}}) {
        SCOPED_TRACE(c.heldFrames);
        Equip("UseChaosBall");
        Hold(button);
        RunFrames(c.heldFrames);
        Ref<ChaosBall> held;
        for (const Ref<ChaosBall>& ball : Scenes::FindComponents<ChaosBall>())
            if (!ball->isNeedle && !ball->isSubBall) held = ball;
        ASSERT_TRUE(held);
        EXPECT_EQ(held->subProjCount, c.orbiters);
        Hold(button, false);
        bool pillarSeen = false;
        (void)RunUntil(
            [&] {
                pillarSeen = pillarSeen || !Scenes::FindComponents<ChaosPillar>().empty();
                return false;
            },
            2);
        EXPECT_EQ(pillarSeen, c.pillar);
        ASSERT_TRUE(RunUntil([&] { return skill->IsReady(); }, 10));
    }
}

// A second cast while the portals wait sets them off instead of throwing more, and only then does the arcana cool.
TEST_F(ChaosArcanaTest, AVoidShiftCastAgainSetsItsPortalsOffAndOnlyThenCools) {
    Equip("UseVoidShift");
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 2));
    EXPECT_FALSE(skill->cooldownRef->IsCharging());
    const auto portals = Scenes::FindComponents<VoidShift>();
    ASSERT_EQ(portals.size(), 2u);
    RunSeconds(0.6f);  // the exit has landed
    Tap(button);
    ASSERT_EQ(State(), "UseVoidShift");
    EXPECT_TRUE(RunUntil([&] { return skill->cooldownRef->IsCharging(); }, 1));
    EXPECT_TRUE(
        std::ranges::all_of(portals, [](const Ref<VoidShift>& portal) { return !portal || portal->detonateQueued; }));
}

// Cast in a level, the dragon strike takes in a dragon arcana that is held, out of its slot, and breathes with it.
TEST_F(ChaosArcanaTest, DragonfallTakesInAHeldDragonArcanaAndStrikesWithIt) {
    player->AssignSkillSlot(4, "UseDragonBreath", true);
    Equip("UseDragonGrade");
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 3));
    ASSERT_TRUE(player->HasSkill("UseDragonBreath"));  // not in a level
    ASSERT_TRUE(RunUntil([&] { return skill->IsReady(); }, 15));

    EnterScene("Fire");
    FinishSceneChange();
    skill->cooldownRef->Reset();
    Tap(button);
    ASSERT_EQ(State(), "UseDragonGrade");
    bool breathed = false;
    (void)RunUntil(
        [&] {
            breathed = breathed || !Scenes::FindComponents<DragonBreath>().empty();
            return breathed;
        },
        2);
    EXPECT_TRUE(breathed);
    EXPECT_FALSE(player->HasSkill("UseDragonBreath"));
}

}  // namespace
