/*
 * Tries the developer tools inside the running game: the debug menu, the touch panel and the
 * components and templates made for trying things out. Each test starts with a player in "DevHub",
 * feeds input or calls a tool directly, runs frames so that the game can react, and then looks at
 * the resulting state. Several end with god mode on, a scene change under way or level statics
 * altered, and rely on the reset after each test to undo that.
 */
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/skills/cooldown.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "fx/sprites/elemental_variants.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/time/time_scale_controller.h"
#include "level/level.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "rooms/portals/portal.h"
#include "services/widgets/my_button.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/developer/debug_menu.h"
#include "ui/developer/developer_panel.h"
#include "ui/developer/test_behaviours.h"
#include "ui/hud/unlock_notifier.h"

namespace {

class Developer : public GameTest {
protected:
    // SpawnPlayer comes first because it boots the game; the debug menu is looked up only once
    // that is done.
    void SetUp() override {
        player = SpawnPlayer();
        menu = GameScreens::debugMenu;
    }
    // Holds the button for one frame and leaves it up for one, so that two calls in a row count as
    // two presses and not as one long hold.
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
    // With the bumper held a step is five, and one that passes an end stops at the opposite end.
    // From last - 2, five down would be last + 3, which plain wrapping would turn into 2, but 0 is
    // expected. Likewise five up from 2 gives last, not last - 2.
    menu->SelectOption(last - 2);
    // Set directly and not through Press, so that it stays down during both of the steps that
    // follow.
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
    // The menu closed at index 0 and is expected to open there again, so three single steps reach
    // index 3. An option put in before the fourth changes this count.
    for (int i = 0; i < 3; ++i) Press(ControlType::DPadDown);
    Press(ControlType::Action1);
    EXPECT_TRUE(menu->maxDiff);
    EXPECT_EQ(RunCounters::startingDifficulty, 3);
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
    // Lowered first, so that the check for full health below proves a refill.
    player->health->SetCurrentHealthValue(50);
    menu->GodMode();
    EXPECT_TRUE(player->health->invulnerable);
    EXPECT_EQ(player->health->CurrentHealthValue(), player->health->healthStat.ModifiedValue());
    EXPECT_FLOAT_EQ(fireball->cooldownRef->MaxTime(), 0.1f);
    EXPECT_TRUE(fireball->IsEmpowered() && fireball->isUltimate);

    // Added while god mode is on, so the skill is now empowered from two sides. The second GodMode
    // call must remove only its own share.
    fireball->SetEmpowered(true, EmpowerStatMods::DefaultEmpowerMod());  // Earned in play, and kept.
    menu->GodMode();
    EXPECT_FALSE(player->health->invulnerable);
    EXPECT_FLOAT_EQ(fireball->cooldownRef->MaxTime(), cooldown);
    EXPECT_FALSE(fireball->isUltimate);
    EXPECT_TRUE(fireball->IsEmpowered());
    // With the earned one gone too, nothing may be left. If god mode had left its share behind,
    // the skill would still be empowered here.
    fireball->SetEmpowered(false, EmpowerStatMods::DefaultEmpowerMod());
    EXPECT_FALSE(fireball->IsEmpowered());
}

TEST_F(Developer, ShortcutsToTheExitOrTheStoresWorkOnlyOnATiersFloor) {
    const Vec2 before = player->Position();
    // Far from the player, who stands at the origin, so that a jump to the exit would show as a
    // changed position.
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
    // The buttons share a parent, and that parent is what the hold shows and hides.
    const Ref<SceneObject> buttons = panel->btnBoss->Object().Parent();
    // Keeps a finger on the button for the given time. At 60 frames a second, 1.5 seconds are 90
    // frames, short of the 120 that two seconds take, and 2.2 seconds are 132, safely past them.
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
    EXPECT_EQ(GameController::Instance()->spawnRoom, 5);
    panel->btnResetRoom->Click();
    EXPECT_EQ(GameController::Instance()->spawnRoom, -1);
    // The same hold works as a toggle: with the buttons showing, it hides them.
    hold(2.2f);
    EXPECT_FALSE(buttons->IsActiveSelf());
}

TEST_F(Developer, GodModeStaysOnWhileItsKeeperIsThere) {
    MakeObjectWith<DebugMenuOpen>();
    RunFrames(2);
    EXPECT_TRUE(DebugMenu::godModeOn);
    // GodMode is a toggle, so on its own this call would switch the mode off. The two frames give
    // the component time to bring it back.
    menu->GodMode();
    RunFrames(2);
    EXPECT_TRUE(DebugMenu::godModeOn);
}

TEST_F(Developer, TheSoundDesignSceneMakesPlayersUnkillableOnce) {
    MakeObjectWith<SoundDesignTest>();
    RunFrames(2);
    EXPECT_TRUE(player->health->deathProof.CurrentValue());
    // Any index from 0 up means that a modifier with this key is present.
    EXPECT_EQ(player->health->deathProof.GetModIndex("DEBUG") >= 0, true);
    EXPECT_EQ(std::ranges::count(Roster::allies, Ref<SceneObject>(&player->Object())), 0);
    EXPECT_TRUE(player->GetSkill("ShootFireball")->isUnlocked);
}

// The crest shatters, spins up and floods the screen once, however often it is touched, and then loads the scene again.
TEST_F(Developer, TheVictoryCrestPlaysItsWholeSequenceOnceAndLoadsTheSceneAgain) {
    // Six units from the player at the origin, so the first frames show that it does not start by
    // itself.
    const Ref<WinTokenTest> token = Instantiate<WinTokenTest>("Developer/WinToken", {.position = Vec2(6, 0)});
    RunFrames(5);
    EXPECT_FALSE(token->triggered);
    player->SetPosition({6, 0});
    RunFrames(5);
    ASSERT_TRUE(token->triggered);
    RunSeconds(1.6f);
    const Ref<SpriteRenderer> top = token->Find<SpriteRenderer>("CaseTop");
    EXPECT_EQ(top->sprite, Sprite::Find("DevHub/Dome/2"));
    EXPECT_FALSE(token->Find("GlassBottom")->IsActiveSelf());

    // Stepping off and on again starts nothing new: the crest rises only once.
    player->SetPosition({0, 0});
    RunFrames(5);
    player->SetPosition({6, 0});
    RunSeconds(2.5f);
    // The crest began at y = 0 and has risen by 2; a second rise would have taken it elsewhere.
    EXPECT_NEAR(token->Position().y, 2, 1e-3f);
    // Waits for 600 frames, ten seconds, at most and stops as soon as the change begins. The loop
    // also ends when the time is up, so the check after it decides.
    for (int frame = 0; frame < 600 && !IsChangingScene(); ++frame) RunFrames(1);
    EXPECT_TRUE(IsChangingScene());
}

TEST_F(Developer, TheUnlockPlateAnnouncesTheFireballToWhoeverStepsOnIt) {
    const Ref<UnlockNotifier> notifier = GameScreens::unlockNotifier;
    ASSERT_TRUE(notifier);
    Instantiate("Developer/UnlockPlate", {.position = Vec2(0, -4)});
    RunFrames(5);
    // A notice may be on show or still waiting in the queue, and either counts. Checked before the
    // step as well, so that a notice found later is the plate's doing.
    EXPECT_FALSE(notifier->NoticeIsActive() || !notifier->noticeQueue.empty());
    player->SetPosition({0, -4});
    RunFrames(5);
    EXPECT_TRUE(notifier->NoticeIsActive() || !notifier->noticeQueue.empty());
}

// The dying ghoul stops time only when it gets up with a player within eight units.
TEST_F(Developer, TheDyingDummyBrakesTimeOnlyWithAPlayerNear) {
    const Ref<DeathSoundTest> near = Instantiate<DeathSoundTest>("Developer/DeathSoundDummy", {.position = Vec2(3, 0)});
    RunFrames(2);
    const Ref<Animator> anim = near->Get<Animator>();
    ASSERT_TRUE(GetAnimClip(anim, "Dead") && GetAnimClip(anim, "Idle"));
    EXPECT_TRUE(near->InRange());
    // Looks after every frame, so that a short slowdown is caught even if time is back to normal
    // by the end. The wait is counted in frames of 1/60 second, whatever the time scale: about 480
    // for eight seconds.
    const auto slowedWithin = [](float seconds) {
        for (float waited = 0; waited < seconds; waited += 1.0f / 60) {
            RunFrames(1);
            if (Time::Scale() < 0.5f) return true;
        }
        return false;
    };
    EXPECT_TRUE(slowedWithin(8));
    // The first dummy is removed and three seconds pass, so that its slowdown cannot be taken for
    // one by the far dummy.
    near->DestroyObject();
    RunSeconds(3);

    Instantiate("Developer/DeathSoundDummy", {.position = Vec2(15, 0)});
    EXPECT_FALSE(slowedWithin(8));
}

TEST_F(Developer, TheTrialPortalsAndFoesGoWhereTheyAreAsked) {
    const Ref<SDTestPortals> maker = Instantiate<SDTestPortals>("Developer/TestPortals", {.position = Vec2(0, 0)});
    EXPECT_EQ(maker->portalEntrySpawnPosition, Vec2(10, -25));
    maker->CreatePortal({4, 2}, {-6, 3}, Color{1, 0, 1, 1});
    // The new portal is looked for as the maker's first child, so this must stay the first one
    // that the maker creates.
    const Ref<Portal> portal = maker->Object().Children().front()->Get<Portal>();
    ASSERT_TRUE(portal);
    EXPECT_EQ(portal->Position(), Vec2(4, 2));
    EXPECT_EQ(portal->targetLocation, Vec2(-6, 3));
    maker->CreateEnemy({5, -3}, Template::Find("Enemies/TrainingDummy"));
    RunFrames(2);
    // The roster may hold references to enemies that are gone, hence the test of each before its
    // position is read.
    EXPECT_TRUE(std::ranges::any_of(
        Roster::enemies, [](const auto& enemy) { return enemy && Distance(enemy->Position(), Vec2(5, -3)) < 0.01f; }));
}

TEST_F(Developer, TheLookHereBoxSitsInTheTopLeftCorner) {
    const Ref<TestOnGUI> holder = MakeObjectWith<TestOnGUI>();
    RunFrames(2);
    const Ref<Text> label = holder->Find<Text>("TestOnGUI/Box/Label");
    ASSERT_TRUE(label);
    // The words mean "Look here!".
    EXPECT_EQ(label->GetText(), "看这里！");
    const Rect box = Layout::Of(*holder->Find("TestOnGUI/Box")).WorldArea();
    // One unit of slack: a left edge from 9 to 11 passes.
    EXPECT_NEAR(box.Min().x, 10, 1);
    EXPECT_NEAR(box.width, 100, 1);
    EXPECT_NEAR(box.height, 90, 1);
}

}  // namespace
