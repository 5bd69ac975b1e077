// The decoy that dashes off and stands in for its caster.

#include "allies/summons/decoy_dash.h"
#include "arcana/arcana_fixture.h"
#include "core/fsm/fsm.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/engine_fixture.h"

namespace {

using DecoyDashTest = ArcanaTest;

Ref<DecoyDash> MakeDecoy(Player& player, float duration) {
    const auto decoy = Spawning::MakeCopy<DecoyDash>(DecoyDash::Template(), nullptr, player.Position() + Vec2(1, 0));
    decoy->parentPlayer = &player;
    decoy->dashVector = {1, 0};
    decoy->summonDuration = duration;
    return decoy;
}

bool Listed(const Roster::Objects& list, const Ref<DecoyDash>& decoy) {
    return decoy && std::ranges::any_of(list, [&](const auto& object) { return object == &decoy->Object(); });
}

// It dashes, stands as an ally and one of its caster's summons until its time is up, its light dimming to 1, and
// then goes with its bar. Struck down in its dash, it goes at once.
TEST_F(DecoyDashTest, ADecoyStandsItsTimeAsAnAllyAndGoesWithItsBar) {
    const auto decoy = MakeDecoy(*player, 1);
    RunFrames(2);
    const Vec2 start = decoy->Position();
    ASSERT_TRUE(decoy->IsInState("Dash"));
    EXPECT_TRUE(Listed(Roster::allies, decoy));
    EXPECT_TRUE(
        std::ranges::any_of(player->playerSummonsList, [&](const auto& object) { return object == &decoy->Object(); }));
    const Ref<CastBar> bar = decoy->durationBar;
    ASSERT_TRUE(bar);
    ASSERT_TRUE(RunUntil([&] { return decoy->IsInState("Idle"); }, 1));
    EXPECT_GT(decoy->Position().x - start.x, 1);
    // Its whole time counts from its first frame, the dash included.
    RunSeconds(0.6f);
    EXPECT_TRUE(decoy);
    float lastIntensity = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (decoy && decoy->light) lastIntensity = decoy->light->intensity;
            return !decoy;
        },
        0.3f));
    EXPECT_NEAR(lastIntensity, 1, 0.1f);
    EXPECT_FALSE(bar);
    EXPECT_FALSE(Listed(Roster::allies, decoy));

    const auto struck = MakeDecoy(*player, 3);
    RunFrames(2);
    const Ref<CastBar> struckBar = struck->durationBar;
    struck->fsm->ChangeState("Dead");
    RunFrames(1);
    EXPECT_FALSE(struck);
    EXPECT_FALSE(struckBar);
}

}  // namespace
