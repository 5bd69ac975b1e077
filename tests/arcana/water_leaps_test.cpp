#include "arcana/arcana_fixture.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "support/engine_fixture.h"

namespace {

using WaterLeaps = ArcanaTest;

// The surf ends in a slide, and the player must be free of the cast by then: no current arcana steering its aim.
TEST_F(WaterLeaps, AFrostSurfThatEndsInASlideLeavesNoArcanaCastOnce) {
    Equip("UseFrostSurf");
    int exits = 0;
    player->skillExitEventHandlers.Add(player.Get(), [&](Player::SkillState* left) { exits += left == skill.Get(); });
    Tap(button);
    ASSERT_EQ(State(), "UseFrostSurf");
    ASSERT_TRUE(RunUntil([&] { return State() != "UseFrostSurf"; }, 4));
    EXPECT_EQ(State(), "PlayerSlide");
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(player->currentSkill.empty());
    EXPECT_FALSE(player->isCastingSkill);
}

// A foe that cannot be carried shatters the board in a burst; one that can is merely struck as the board goes on.
TEST_F(WaterLeaps, AFrostSurfShattersOnlyOnAFoeThatCannotBeCarried) {
    for (const bool heavy : {false, true}) {
        SCOPED_TRACE(heavy);
        player->SetPosition({-4, 1});
        player->FaceTarget({100, 1});
        Equip("UseFrostSurf");
        const auto foe = AddTarget({5.5f, 0});
        foe->health->ignoreGrab = heavy;
        Tap(button);
        ASSERT_TRUE(RunUntil([&] { return DamageDealt() > 0; }, 2));
        RunSeconds(0.25f);
        EXPECT_EQ(State() == "UseFrostSurf", !heavy);
        ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 5));
        foe->DestroyObject();
        targets.clear();
    }
}

}  // namespace
