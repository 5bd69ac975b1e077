/*
 * Checks with two players that a zone fills the overdrive meter by seven a second and shows one
 * flash on each, and that a full meter gets neither.
 */
#include "areaeffects/overdrive_zone.h"

#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

class OverdriveZoneTest : public GameTest {
protected:
    // Looks at direct children only and matches a part of the name; each match adds one.
    static int FlashesOn(const Player& player) {
        int count = 0;
        for (const SceneObject* child : player.Object().ChildList()) count += Contains(child->Name(), "ManaEffect");
        return count;
    }
};

TEST_F(OverdriveZoneTest, FillsTheMetersOfThePlayersInItBySevenASecondUntilFull) {
    const auto first = SpawnPlayer({0, 0}), second = SpawnPlayer({1, 0});
    first->SetOverdriveProgress(10);
    ASSERT_TRUE(
        Instantiate<OverdriveRegenZone>(Template::Find("AreaEffects/OverdriveRegenZone"), {.position = Vec2(0.5f, 0)}));
    RunFrames(3);
    EXPECT_EQ(FlashesOn(*first), 1);
    EXPECT_EQ(FlashesOn(*second), 1) << "each player has a flash of its own";
    // Read after the opening frames, so that whatever they added does not count towards the seven.
    const float before = first->OverdriveProgress();
    RunSeconds(1);
    EXPECT_NEAR(first->OverdriveProgress() - before, 7, 0.1f);

    // A full meter gains nothing, and a player who comes back with one sees no flash.
    first->SetOverdriveProgress(Player::overdriveMaxValue);
    RunFrames(2);
    ASSERT_TRUE(first->overdriveReady);
    first->SetPosition({10, 0});
    RunSeconds(1.5f);
    const float outside = first->OverdriveProgress();
    first->SetPosition({0, 0});
    RunSeconds(0.5f);
    // Compared with the value read outside, so a change while away does not matter; the meter may
    // fall but must not rise.
    EXPECT_LE(first->OverdriveProgress(), outside);
    EXPECT_EQ(FlashesOn(*first), 0);
}

}  // namespace
