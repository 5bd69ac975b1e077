#include "core/combat/health.h"
#include "engine/input/input_feed.h"
#include "engine/ui/ui.h"
#include "support/game_fixture.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"

using Hud = GameTest;

TEST_F(Hud, FollowsThePlayersHealthAndCooldowns) {
    using enum CooldownEntry::CooldownEntryState;
    const Ref<Player> player = SpawnPlayer();
    RunFrames(5);
    ASSERT_TRUE(GameUI::P1Hud);
    const std::vector<CooldownEntry>& slots = GameUI::P1Hud->cooldownUI->cooldownEntries;
    EXPECT_EQ(slots[3].currentState, Ready);
    EXPECT_EQ(slots[5].currentState, Disabled);

    player->health->SetCurrentHealthValue(123);
    InputFeed::TapKey(KeyCode::Q);
    RunSeconds(1.5f);
    EXPECT_EQ(slots[3].currentState, Cooldown);
    EXPECT_TRUE(std::ranges::any_of(Scenes::FindComponents<Text>(),
                                    [](const Ref<Text>& label) { return label->GetText() == "123/500"; }));
    RunSeconds(10);
    EXPECT_EQ(slots[3].currentState, Ready);
}
