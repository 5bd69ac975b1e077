#include "arcana/arcana_fixture.h"
#include "core/combat/health.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "support/engine_fixture.h"

namespace {

using WaterDashTest = ArcanaTest;

// The dash's shield is taken back when it ends, but only what is left of it, and never what the caster had before.
TEST_F(WaterDashTest, TakesBackWhatIsLeftOfTheShieldItGranted) {
    const struct {
        int usedDuringDash, shieldAfter;
    } cases[] = {{0, 30}, {10, 30}, {40, 15}};
    for (const auto& [used, after] : cases) {
        SCOPED_TRACE(used);
        Equip("WaterDash");
        Health& health = *player->health;
        health.SetCurrentShieldValue(30);
        Tap(button);
        ASSERT_EQ(State(), "WaterDash");
        EXPECT_EQ(health.CurrentShieldValue(), 55);
        health.SetCurrentShieldValue(health.CurrentShieldValue() - used);
        ASSERT_TRUE(RunUntil([&] { return State() != "WaterDash"; }, 2));
        EXPECT_EQ(health.CurrentShieldValue(), after);
        ASSERT_TRUE(ComesToRest());
    }
}

}  // namespace
