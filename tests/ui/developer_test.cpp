#include "core/combat/health.h"
#include "engine/input/input_feed.h"
#include "engine/ui/ui.h"
#include "fx/sprites/elemental_variants.h"
#include "game/time/time_scale_controller.h"
#include "level/level.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "services/widgets/my_button.h"
#include "support/game_fixture.h"
#include "ui/developer/debug_menu.h"
#include "ui/developer/developer_panel.h"
#include "ui/developer/test_behaviours.h"

namespace {

class Developer : public GameTest {
protected:
    void SetUp() override {
        player = SpawnPlayer();
        menu = GameController::debugMenu;
    }
    static void Press(ControlType control) {
        InputFeed::VirtualPad().SetButton(control, true);
        RunFrames(1);
        InputFeed::VirtualPad().SetButton(control, false);
        RunFrames(1);
    }

    Ref<Player> player;
    Ref<DebugMenu> menu;
};

TEST_F(Developer, TheMenuPausesStepsByFiveAroundTheEndsAndClosesAfterAnOption) {
    menu->Toggle();
    EXPECT_TRUE(menu->Paused());
    EXPECT_TRUE(TimeScaleController::paused);
    const int last = menu->OptionsCount() - 1;
    menu->SelectOption(last - 2);
    InputFeed::VirtualPad().SetButton(ControlType::RightBumper, true);
    Press(ControlType::DPadDown);
    EXPECT_EQ(menu->CurrentIndex(), 0);
    menu->SelectOption(2);
    Press(ControlType::DPadUp);
    EXPECT_EQ(menu->CurrentIndex(), last);
    InputFeed::VirtualPad().SetButton(ControlType::RightBumper, false);
    Press(ControlType::DPadDown);
    EXPECT_EQ(menu->CurrentIndex(), 0);

    Press(ControlType::Action2);
    EXPECT_FALSE(menu->Paused());
    EXPECT_FALSE(menu->Object().IsActiveSelf());
    EXPECT_FALSE(TimeScaleController::paused);

    // The fourth option raises the difficulty, and the menu goes as it does.
    menu->Toggle();
    for (int i = 0; i < 3; ++i) Press(ControlType::DPadDown);
    Press(ControlType::Action1);
    EXPECT_TRUE(menu->maxDiff);
    EXPECT_EQ(GameController::startingDifficulty, 3);
    EXPECT_FALSE(menu->Paused());
}

TEST_F(Developer, TheKeyboardStepsThroughTheMenuAndLeavesIt) {
    menu->Toggle();
    InputFeed::TapKey(KeyCode::DownArrow);
    RunFrames(2);
    EXPECT_EQ(menu->CurrentIndex(), 1);
    InputFeed::TapKey(KeyCode::Escape);
    RunFrames(2);
    EXPECT_FALSE(menu->Paused());
}

TEST_F(Developer, GodModeTakesBackOnlyWhatItGave) {
    const Ref<Player::SkillState> fireball = player->GetSkill("ShootFireball");
    const float cooldown = fireball->cooldownRef->MaxTime();
    player->health->SetCurrentHealthValue(50);
    menu->GodMode();
    EXPECT_TRUE(player->health->invulnerable);
    EXPECT_EQ(player->health->CurrentHealthValue(), player->health->healthStat.ModifiedValue());
    EXPECT_FLOAT_EQ(fireball->cooldownRef->MaxTime(), 0.1f);
    EXPECT_TRUE(fireball->IsEmpowered() && fireball->isUltimate);

    fireball->SetEmpowered(true, EmpowerStatMods::DefaultEmpowerMod());  // Earned in play, and kept.
    menu->GodMode();
    EXPECT_FALSE(player->health->invulnerable);
    EXPECT_FLOAT_EQ(fireball->cooldownRef->MaxTime(), cooldown);
    EXPECT_FALSE(fireball->isUltimate);
    EXPECT_TRUE(fireball->IsEmpowered());
    fireball->SetEmpowered(false, EmpowerStatMods::DefaultEmpowerMod());
    EXPECT_FALSE(fireball->IsEmpowered());
}

TEST_F(Developer, ShortcutsToTheExitOrTheStoresWorkOnlyOnATiersFloor) {
    const Vec2 before = player->Position();
    Level::exitPosition = {30, 30};
    menu->SkipStage();
    menu->GotoItemStore();
    EXPECT_EQ(player->Position(), before);
    EXPECT_FALSE(Level::exitFound);
}

TEST_F(Developer, TheTouchPanelShowsAfterATwoSecondHoldAndForcesTheSpecialRoom) {
    Instantiate("UI/DebugPanel");
    RunFrames(2);
    const Ref<DebugManager> panel = DebugManager::Instance();
    const Ref<SceneObject> buttons = panel->btnBoss->Object().Parent();
    const auto hold = [&](float seconds) {
        InputFeed::Touch(0, Interface::ScreenCenterOf(panel->btnGodShow->Object()));
        RunSeconds(seconds);
        InputFeed::Lift(0);
        RunFrames(2);
    };
    hold(1.5f);
    EXPECT_FALSE(buttons->IsActiveSelf());
    hold(2.2f);
    EXPECT_TRUE(buttons->IsActiveSelf());

    panel->btnPinataRoom->Click();
    EXPECT_EQ(GameController::Instance()->spwanRoom, 5);
    panel->btnResetRoom->Click();
    EXPECT_EQ(GameController::Instance()->spwanRoom, -1);
    hold(2.2f);
    EXPECT_FALSE(buttons->IsActiveSelf());
}

TEST_F(Developer, GodModeStaysOnWhileItsKeeperIsThere) {
    MakeObjectWith<DebugMenuOpen>();
    RunFrames(2);
    EXPECT_TRUE(DebugMenu::godModeOn);
    menu->GodMode();
    RunFrames(2);
    EXPECT_TRUE(DebugMenu::godModeOn);
}

TEST_F(Developer, TheSoundDesignSceneMakesPlayersUnkillableOnce) {
    MakeObjectWith<SoundDesignTest>();
    RunFrames(2);
    EXPECT_TRUE(player->health->deathProof.CurrentValue());
    EXPECT_EQ(player->health->deathProof.GetModIndex("DEBUG") >= 0, true);
    EXPECT_EQ(std::ranges::count(GameController::allies, Ref<SceneObject>(&player->Object())), 0);
    EXPECT_TRUE(player->GetSkill("ShootFireball")->isUnlocked);
}

}  // namespace
