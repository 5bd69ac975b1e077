#include "input/input_controller.h"

#include "core/collisions.h"
#include "core/directions.h"
#include "core/space_queries.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/touch_controls.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/layout.h"
#include "game/flow/party.h"
#include "game/game_controller.h"
#include "game/roster.h"
#include "game/time/time_scale_controller.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "input/screen_fitters.h"
#include "player/player.h"
#include "player/player_fixture.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/hud/play_interface.h"

class PlayerInputTest : public PlayerTest {
protected:
    // A touch where there is no control.
    static void UseTouchScreen() {
        InputFeed::Touch(0, {700, 420});
        InputFeed::Lift(0);
        RunFrames(2);
    }
    static Vec2 OnScreen(const TouchControl& control) {
        return control.GetInParents<TouchManager>()->camera->WorldToScreen(control.Position());
    }
    bool Shows(std::string_view part) const { return actions.skills[2]->Find(part)->IsActive(); }
    SpriteRenderer& Picture(std::string_view part) const { return *actions.skills[2]->Find<SpriteRenderer>(part); }

    ActionsController& actions = ActionsController::Instance();
};

TEST(PadTypes, AreToldByTheDevicesName) {
    using enum PlayerInput::GamePadType;
    EXPECT_EQ(PlayerInput::PadTypeOf("DualSense Wireless Controller"), PS);
    EXPECT_EQ(PlayerInput::PadTypeOf("Switch Pro Controller"), Switch);
    EXPECT_EQ(PlayerInput::PadTypeOf("Wireless Controller"), XBox);
}

TEST_F(PlayerInputTest, TheMouseAimsAndCastsForAKeyboardPlayer) {
    InputFeed::SetKey(KeyCode::F, true);
    InputFeed::MoveMouse({640, 700});
    RunFrames(1);
    EXPECT_TRUE(player->IsKeyboardInput() && player->inputDevice->GetButtonDown("Interact"));
    EXPECT_EQ(State(), "Idle") << "on a keyboard, Interact is not the basic attack";
    InputFeed::TapKey(KeyCode::Mouse0);
    RunFrames(1);
    EXPECT_EQ(State(), basic);
    EXPECT_EQ(player->facingDirection, FacingDirection::Up);
}

TEST_F(PlayerInputTest, OneFingerSteersWhileAnotherCasts) {
    UseTouchScreen();
    actions.SetSprite(Sprite::Find("UI/Skills/ShootFireball"), 2);
    InputFeed::Touch(0, {200, 200});
    RunFrames(1);
    InputFeed::Touch(0, {100, 200});
    RunFrames(1);
    EXPECT_EQ(State(), "Run");
    InputFeed::Touch(1, OnScreen(*actions.skills[2]));
    RunFrames(1);
    EXPECT_EQ(State(), standard);
    EXPECT_EQ(player->GetSkill(standard)->inputVector, Vec2::Left);
}

TEST_F(PlayerInputTest, TheControlsFollowTheDeviceInUse) {
    int shows = 0, hides = 0;
    actions.AddAction(
        this, [&] { ++shows; }, [&] { ++hides; });
    actions.SetSprite(Sprite::Find("UI/Skills/ShootFireball"), 0);
    actions.ShowUI(true);
    EXPECT_EQ(actions.skills[0]->Offset(), ActionsController::hiddenOffset);

    for (int i = 0; i < 2; ++i) UseTouchScreen();
    EXPECT_TRUE(actions.Stick()->Enabled());
    EXPECT_EQ(actions.skills[0]->Offset(), Vec2(-20.2f, 20.1f));
    EXPECT_EQ(actions.skills[5]->Offset(), ActionsController::hiddenOffset) << "its slot is empty";

    for (int i = 0; i < 2; ++i) Tap(ControlType::LeftStickButton);
    EXPECT_FALSE(actions.Stick()->Enabled());
    EXPECT_EQ(std::pair(shows, hides), std::pair(1, 1));
}

// The bar gives the slots their icons afresh on a change of device, as under the floor's summary; no button comes out
// from under the screen until it closes.
TEST_F(PlayerInputTest, AScreenOverTheControlsKeepsTheButtonsAwayAsTheirIconsChange) {
    UseTouchScreen();
    const Sprite* fireball = Sprite::Find("UI/Skills/ShootFireball");
    actions.SetSprite(fireball, 2);
    ASSERT_NE(actions.skills[2]->Offset(), ActionsController::hiddenOffset);
    PlayInterface::Cover(*player);
    actions.SetSprite(fireball, 2);
    EXPECT_EQ(actions.skills[2]->Offset(), ActionsController::hiddenOffset);
    PlayInterface::Uncover(*player);
    EXPECT_NE(actions.skills[2]->Offset(), ActionsController::hiddenOffset);
}

// In the museum, before there is a first button, its stand-in shows what a talk's prompt does: a speech bubble.
TEST_F(PlayerInputTest, TheInteractStandInShowsTheSpeechBubbleForATalk) {
    UseTouchScreen();
    const SpriteRenderer& icon = *actions.interactBtn->Find<SpriteRenderer>("icon");
    const float width = icon.Bounds().width;
    actions.ShowSkill0Sprite(false, true);
    EXPECT_EQ(icon.sprite, actions.talkSprite);
    EXPECT_NEAR(icon.Bounds().width, width, 0.01f) << "drawn at another size";
    actions.ShowSkill0Sprite(true);
    EXPECT_EQ(icon.sprite, actions.handSprite);
}

// By a merchant the first button shows the bubble, and the bar's fresh icons on a change of device do not take it away.
TEST_F(PlayerInputTest, TheFirstButtonKeepsTheTalksBubbleUntilThePromptGoes) {
    UseTouchScreen();
    const Sprite* basic = Sprite::Find("UI/Skills/ShootFireball");
    actions.SetSprite(basic, 0);
    const SpriteRenderer& icon = *actions.skills[0]->Find<SpriteRenderer>("icon");
    const Ref<OverheadPrompt> prompt = player->overheadPrompt;
    prompt->DisplayPrompt("Interact", false, false, false, true);
    EXPECT_EQ(icon.sprite, actions.talkSprite);

    const Sprite* another = Sprite::Find("UI/Skills/WindSlashBasic");
    ASSERT_TRUE(basic && another && basic != another);
    actions.SetSprite(another, 0);
    EXPECT_EQ(icon.sprite, actions.talkSprite);
    prompt->HidePrompt();
    EXPECT_EQ(icon.sprite, another);

    // A prompt put away without a word gives the button back too.
    prompt->DisplayPrompt("Interact", false, false, false, false, true);
    EXPECT_EQ(icon.sprite, actions.handSprite);
    prompt->Object().SetActive(false);
    EXPECT_EQ(icon.sprite, another);
}

TEST_F(PlayerInputTest, PullingThePadInUseAsksForAPauseUnlessThereIsOne) {
    InputFeed::Unplug(InputFeed::PlugGamepad("Spare"));
    EXPECT_FALSE(GameController::pauseQueued);

    TimeScaleController::Pause(true);
    InputFeed::Unplug(InputFeed::VirtualPad());
    EXPECT_FALSE(GameController::pauseQueued);
    TimeScaleController::Pause(false);

    Tap(ControlType::LeftStickButton);
    InputFeed::Unplug(InputFeed::VirtualPad());
    EXPECT_TRUE(GameController::pauseQueued);
}

TEST_F(PlayerInputTest, MenusHeldByAPlayerWhoHasGoneFollowTheDeviceInUse) {
    const InputController::Device holder = player->inputDevice;
    InputController::HoldMenus(holder);
    player->DestroyObject();
    RunFrames(1);
    EXPECT_EQ(&InputController::MenuDevice(), &Input::ActiveDevice());
    EXPECT_EQ(&holder->InputDev(), &Input::ActiveDevice());
    InputController::FreeMenus();
}

TEST_F(PlayerInputTest, AButtonShowsSecondsAsAShadeAndChargesAsARing) {
    using enum ActionsController::CdValue;
    actions.SetSkillCd(2, "15", Seconds, 20);
    EXPECT_TRUE(Shows("OverMask") && !Shows("ChargeCount"));
    EXPECT_FLOAT_EQ(Picture("OverMask").GetMaterial().fillPercentage, 0.25f);
    EXPECT_EQ(Picture("icon").color.a, 0.5f);

    actions.SetSkillCd(2, "2", Charges, 20, 3);
    EXPECT_TRUE(!Shows("OverMask") && Shows("SplitBg"));
    EXPECT_FLOAT_EQ(Picture("ChargeCount").GetMaterial().fillPercentage, 2.0f / 3);
    EXPECT_EQ(Picture("SplitBg").sprite->Name(), "Split3");
    EXPECT_EQ(Picture("icon").color, Color::White);

    actions.SetSkillCd(2, "11", Charges, 20, 12);
    EXPECT_TRUE(Shows("ChargeCount") && !Shows("SplitBg"));
    actions.SetSkillCd(2, "");
    EXPECT_FALSE(Shows("ChargeCount"));
}

// A partner on its own pad steers only itself: the first player goes on following the keys, the screen and its own
// pad, never the partner's. A pad pulled while two play leaves its player reading nothing until the next pad comes.
TEST_F(PlayerInputTest, APartnerOnItsOwnPadIsNeverTheFirstPlayersInput) {
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    Player& partner = Party::Join(&partnerPad);
    RunFrames(2);
    Tap(ControlType::LeftStickButton);
    partnerPad.SetButton(ControlType::Action1, true);
    RunFrames(1);
    EXPECT_TRUE(partner.inputDevice->GetButtonDown("Skill1"));
    EXPECT_FALSE(player->inputDevice->GetButtonDown("Skill1"));
    EXPECT_EQ(player->inputDevice->LastDevice(), &InputFeed::VirtualPad());
    partnerPad.SetButton(ControlType::Action1, false);

    InputFeed::SetKey(KeyCode::F, true);
    RunFrames(1);
    EXPECT_TRUE(player->IsKeyboardInput());
    EXPECT_EQ(partner.inputDevice->LastDevice(), &partnerPad) << "the keys are the first player's";
    InputFeed::SetKey(KeyCode::F, false);

    InputFeed::Unplug(partnerPad);
    EXPECT_TRUE(partner.inputDevice->WaitsForPad());
    EXPECT_EQ(InputController::PlayerWaitingForPad(), &partner);
    EXPECT_FALSE(player->inputDevice->WaitsForPad());
    InputDevice& spare = InputFeed::PlugGamepad("Spare");
    EXPECT_EQ(InputController::PlayerWaitingForPad(), nullptr);
    EXPECT_EQ(&partner.inputDevice->InputDev(), &spare);
}

// The partner's pad pulled right after the partner used it leaves the first player on its own pad, prompts and all:
// the keys, which nobody touched, do not take over.
TEST_F(PlayerInputTest, APartnersPadPulledLeavesTheFirstPlayerOnItsOwnPad) {
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    Player& partner = Party::Join(&partnerPad);
    Tap(ControlType::LeftStickButton);
    partnerPad.SetButton(ControlType::Action1, true);
    RunFrames(1);
    partnerPad.SetButton(ControlType::Action1, false);
    ASSERT_EQ(&Input::ActiveDevice(), &partnerPad);

    InputFeed::Unplug(partnerPad);
    RunFrames(2);
    EXPECT_TRUE(partner.inputDevice->WaitsForPad());
    EXPECT_FALSE(player->IsKeyboardInput());
    EXPECT_EQ(player->inputDevice->LastDevice(), &InputFeed::VirtualPad());
}

// A pad that the first player read last and that a partner then takes as its own, as when the two join again after a
// match, steers the partner alone: the first player goes back to the keys.
TEST_F(PlayerInputTest, APadThatAPartnerTakesUpIsNoLongerTheFirstPlayersInput) {
    InputDevice& pad = InputFeed::PlugGamepad("Partner");
    pad.SetButton(ControlType::Action2, true);
    RunFrames(1);
    pad.SetButton(ControlType::Action2, false);
    RunFrames(1);
    ASSERT_EQ(player->inputDevice->LastDevice(), &pad);

    Player& partner = Party::Join(&pad);
    RunFrames(2);
    pad.SetButton(ControlType::Action1, true);
    RunFrames(1);
    EXPECT_TRUE(partner.inputDevice->GetButtonDown("Skill1"));
    EXPECT_FALSE(player->inputDevice->GetButtonDown("Skill1"));
    EXPECT_NE(player->inputDevice->LastDevice(), &pad);
}

// A friend who holds Start on a pad of their own comes in at the first player's side, where both are seen at once:
// never on top of the first player, who stands at the spawn area, nor in the pit or behind the wall beside them.
TEST_F(PlayerInputTest, AFriendWhoJoinsOnAPadAppearsBesideTheFirstPlayerOnOpenFloor) {
    const Ref<SceneObject> area = Scenes::Find("PlayerSpawnArea");
    const Vec2 first = area ? area->Position() : Vec2::Zero;
    player->SetPosition(first);
    AddGround(Layer("Pit"), first + Vec2(1.75f, 0), {1.5f, 3});
    AddGround(Layer("Wall"), first + Vec2(-1, 0), {0.5f, 3});
    RunFrames(2);

    InputDevice& friendsPad = InputFeed::PlugGamepad("Friend");
    friendsPad.SetButton(ControlType::Start, true);
    ASSERT_TRUE(RunUntil([] { return Roster::activePlayers.size() == 2; }, 3));
    friendsPad.SetButton(ControlType::Start, false);
    RunFrames(2);

    const Ref<Player> joiner = Roster::activePlayers.back();
    const Vec2 spot = joiner->Position();
    EXPECT_GE(Distance(spot, player->Position()), 1) << "the two figures overlap";
    EXPECT_TRUE(SpaceQueries::CheckCircle(spot, 0.25f, ChaosCollisions::layerAll)) << "in a wall or a pit";
    EXPECT_TRUE(Physics::LineIsClear(player->Position(), spot, ChaosCollisions::layerAll)) << "behind the wall";
    EXPECT_EQ(joiner->myOrigin, spot);
    EXPECT_EQ(&joiner->inputDevice->InputDev(), &friendsPad);
}

TEST(ScreenFitters, KnowTheNotchedPhonesAndMakeRoomOnlyForANotch) {
    EXPECT_TRUE(NotchFitter::FlagExternScreen("iPhone12,1"));
    EXPECT_FALSE(NotchFitter::FlagExternScreen("iPhone9,1"));
    EXPECT_FALSE(NotchFitter::FlagExternScreen());

    const Ref<SceneObject> panel = SceneObject::Create("Panel");
    Layout& rect = Layout::Of(*panel);
    rect.SetSize({100, 40});
    const Ref<SafeAreaFitter> fitter = panel->Add<SafeAreaFitter>();
    fitter->OverallChange(10, 5);
    EXPECT_EQ(rect.Size(), Vec2(80, 35));

    const float x = panel->LocalPosition().x;
    fitter->DragScreen();
    fitter->CameraMiniMapDrag(3);
    EXPECT_EQ(rect.Size(), Vec2(80, 35)) << "no notch, no change";
    EXPECT_EQ(panel->LocalPosition().x, x);

    fitter->height = 30;
    fitter->width = 8;
    fitter->offset = 2;
    fitter->CameraMiniMapDrag(3);
    EXPECT_EQ(panel->LocalPosition().x, x + 7);
    fitter->isFixed = true;
    fitter->CameraMiniMapDrag(3);
    EXPECT_EQ(panel->LocalPosition().x, x + 10);
    fitter->drag = true;
    fitter->DragScreen();
    EXPECT_EQ(rect.Size().y, 17);
}
