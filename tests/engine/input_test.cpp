/*
 * Drives made-up keys, mouse, touches and a virtual pad through the input system and checks what
 * each device reports. A test queues raw input, runs frames so that the devices take it in, and
 * then reads buttons, sticks or the active device; until a frame has run, queued input does not
 * show. Most button checks go through Edges, which turns the frames into a string, so that the
 * order and length of each press can be compared at once. The touch tests also check where
 * on-screen controls land in pixels.
 */
#include "engine/input/input.h"

#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/action_set.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/input/touch_controls.h"
#include "engine/render/screen.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace {

using enum ControlType;

// One letter for each of the next frames: P pressed, H held, R released, '.' idle.
std::string Edges(const InputDevice& device, ControlType type, int frames) {
    std::string edges;
    for (int i = 0; i < frames; ++i) {
        // The frame runs before the reading, so the first letter already shows what was queued
        // before the call.
        RunFrames(1);
        // Pressed is asked first, so a frame in which a button both goes down and is held reads as
        // P.
        edges += device.WasPressed(type) ? 'P' : device.IsHeld(type) ? 'H' : device.WasReleased(type) ? 'R' : '.';
    }
    return edges;
}

// Makes the keyboard the last used device. The tap's press and release take a frame each, so two
// frames leave neither over for the next check.
void UseKeyboard() {
    InputFeed::TapKey(KeyCode::UpArrow);
    RunFrames(2);
}

TEST(Input, NoTapIsTooShortToBeSeen) {
    InputDevice& pad = InputFeed::VirtualPad();
    pad.SetButton(Action1, true);
    EXPECT_EQ(Edges(pad, Action1, 3), "PHH");
    // Three changes between two frames are not merged: each gets a frame of its own, which gives
    // R, P, R and then idle.
    pad.SetButton(Action1, false);
    pad.SetButton(Action1, true);
    pad.SetButton(Action1, false);
    EXPECT_EQ(Edges(pad, Action1, 4), "RPR.");

    InputFeed::TapKey(KeyCode::Space);
    EXPECT_EQ(Edges(Input::KeyboardDevice(), Button13, 3), "PR.");
}

TEST(Input, SticksHaveADeadZoneAndDirectionsDoNotChatter) {
    InputDevice& pad = InputFeed::VirtualPad();
    // This tilt is about 0.18 long, inside the dead zone: it reads as exactly zero and does not
    // make the pad active either.
    pad.SetLeftStick({0.1f, -0.15f});
    RunFrames(1);
    EXPECT_EQ(pad.LeftStick(), Vec2::Zero);
    EXPECT_NE(&Input::ActiveDevice(), &pad);

    std::string edges;
    // The direction lets go at a lower tilt than 0.5, which still holds what 0.53 pressed. A
    // single threshold between the two would give PRPR, a second press from a trembling thumb.
    for (const float x : {0.53f, 0.5f, 0.53f, 0.3f}) {
        pad.SetLeftStick({x, 0});
        edges += Edges(pad, DirectionRight, 1);
    }
    EXPECT_EQ(edges, "PHHR");
    // The stick is still tilted 0.3 to the right here, yet the direction comes out as exactly up.
    pad.SetButton(DPadUp, true);
    RunFrames(1);
    EXPECT_EQ(pad.Direction(), Vec2::Up);
}

TEST(Input, TheLastUsedDeviceIsActiveAndStillIsWhenItsLossIsAnnounced) {
    InputDevice& pad = InputFeed::VirtualPad();
    InputFeed::SetKey(KeyCode::LeftArrow, true);
    RunFrames(1);
    pad.SetButton(Start, true);
    RunFrames(5);
    EXPECT_EQ(&Input::ActiveDevice(), &pad) << "a key that is merely held takes nothing back";

    bool wasActive = false;
    Input::deviceDetached.Add(this, [&](InputDevice& gone) { wasActive = &gone == &Input::ActiveDevice(); });
    const Ref<InputDevice> kept = pad;
    // The handler must run inside this call, as no frame follows before the check. Afterwards the
    // Ref is empty, so pad must not be used again.
    InputFeed::Unplug(pad);
    EXPECT_TRUE(wasActive);
    EXPECT_FALSE(kept);
    EXPECT_EQ(Input::ActiveDevice().Name(), "Keyboard");
}

TEST(Input, AKeyThatOpensAMenuPressesNothingInIt) {
    bool menuIsOpen = false;
    Keyboard::SetMenuTest([&] { return menuIsOpen; });
    InputFeed::SetKey(KeyCode::Escape, true);
    EXPECT_EQ(Edges(Input::KeyboardDevice(), Menu, 1), "P");
    menuIsOpen = true;
    EXPECT_EQ(Edges(Input::KeyboardDevice(), Action2, 2), "..");
    InputFeed::SetKey(KeyCode::Escape, false);
    // The key held since before the menu opened is let go first, which shows no edge, and only the
    // new tap gives P and R.
    InputFeed::TapKey(KeyCode::Escape);
    EXPECT_EQ(Edges(Input::KeyboardDevice(), Action2, 3), ".PR");
}

TEST(Input, TheMouseCastsOnlyForAKeyboardPlayerAndNotOverAWidget) {
    Keyboard::SetBindings({{KeyCode::Mouse0, Action3}});
    Instantiate("UI/Kit/Button", {.parent = Instantiate("UI/Kit/Screen")});
    const auto clickAt = [](Vec2 position) {
        InputFeed::MoveMouse(position);
        InputFeed::TapKey(KeyCode::Mouse0);
        return Edges(Input::KeyboardDevice(), Action3, 2);
    };
    InputFeed::VirtualPad().SetButton(Action1, true);
    RunFrames(1);
    EXPECT_EQ(clickAt({100, 100}), "..");
    EXPECT_EQ(&Input::ActiveDevice(), &Input::TouchDevice());
    // The same click at the same place now counts, because the keyboard was used last.
    UseKeyboard();
    EXPECT_EQ(clickAt({100, 100}), "PR");
    EXPECT_EQ(clickAt({640, 360}), "..");
    EXPECT_EQ(&Input::ActiveDevice(), &Input::KeyboardDevice());
}

TEST(Input, LosingFocusLetsGoOfEverything) {
    Keyboard::SetBindings({{KeyCode::W, LeftStickUp}, {KeyCode::D, LeftStickRight}});
    InputFeed::SetKey(KeyCode::W, true);
    InputFeed::SetKey(KeyCode::D, true);
    InputFeed::Touch(0, {10, 10});
    RunFrames(1);
    // Two full keys at right angles are brought back to a length of 1, hence 0.707 on each axis.
    EXPECT_NEAR_VEC2(Input::KeyboardDevice().LeftStick(), Vec2(0.707f, 0.707f), 0.01f);
    InputFeed::ReleaseAll();
    EXPECT_EQ(Edges(Input::KeyboardDevice(), LeftStickUp, 2), "R.");
    EXPECT_EQ(Input::Pointers().size(), 1u);
}

TEST(Input, AnActionIsPressedByItsFirstBindingAndReleasedByItsLast) {
    struct : InputActionSet {
        InputAction& jump = CreateAction("Jump").Bind(Action1).Bind(KeyCode::J);
    } actions;
    InputFeed::VirtualPad().SetButton(Action1, true);
    RunFrames(1);
    EXPECT_TRUE(actions.jump.WasPressed());
    // The second binding goes down while the first still holds the action, so no new press is
    // reported.
    InputFeed::SetKey(KeyCode::J, true);
    RunFrames(1);
    EXPECT_FALSE(actions.jump.WasPressed());
    InputFeed::VirtualPad().SetButton(Action1, false);
    RunFrames(1);
    EXPECT_FALSE(actions.jump.WasReleased());
    InputFeed::SetKey(KeyCode::J, false);
    RunFrames(1);
    EXPECT_TRUE(actions.jump.WasReleased());
}

TEST(TouchControls, TwoFingersWorkTheStickAndAButtonAtOnce) {
    const Ref<TouchStick> stick = MakeObjectWith<TouchStick>();
    stick->SetOffset({30, 25});
    const Ref<TouchButton> button = MakeObjectWith<TouchButton>();
    button->anchor = {1, 0};
    button->target = Action3;
    button->SetOffset({-20, 20});
    // At 1280x720 a unit is 7.2 pixels, so an offset of 20 units is 144. OffsetAt goes the other
    // way: 72 pixels are 10 units, and 360 are 50.
    EXPECT_NEAR_VEC2(button->Position(), Vec2(1280 - 144, 144), 0.01f);
    EXPECT_NEAR_VEC2(button->OffsetAt({1280 - 72, 360}), Vec2(-10, 50), 0.01f);

    const InputDevice& touch = Input::TouchDevice();
    InputFeed::Touch(0, {400, 400});
    RunFrames(1);
    InputFeed::Touch(0, {400, 500});
    InputFeed::Touch(1, button->Position());
    EXPECT_EQ(Edges(touch, Action3, 2), "PH");
    EXPECT_EQ(touch.LeftStick(), Vec2::Up) << "the stick centres on where the finger landed";

    InputFeed::Lift(1);
    EXPECT_EQ(Edges(touch, Action3, 1), "R");
    EXPECT_EQ(touch.LeftStick(), Vec2::Up);
    // The first finger is still down, so it is the disabling that brings the stick back to zero.
    stick->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(touch.LeftStick(), Vec2::Zero);
}

TEST(TouchControls, TakeAsMuchOfATabletsWidthAsOfAPhonesAndKeepToAnUprightPhonesFoot) {
    const Ref<TouchButton> button = MakeObjectWith<TouchButton>();
    button->anchor = {1, 0};
    button->SetOffset({-50, 20});
    // One of the controls' units in pixels: a hundredth of the height down to 16:9, then of a 16:9 screen's as wide,
    // and from 4:3 on, squarer or taller, three quarters of a hundredth of the shorter side.
    const struct {
        int width, height;
        // For example, 1280x800 counts as 1280x720 and gives 7.2, while 720x1280 gives 0.75 * 7.2
        // = 5.4. At 1024x768 both rules give 5.76, so the size does not jump where they meet.
        float unit;
    } screens[] = {{2520, 1080, 10.8f}, {1280, 720, 7.2f},  {1280, 800, 7.2f},
                   {1024, 768, 5.76f},  {1000, 1000, 7.5f}, {720, 1280, 5.4f}};
    for (const auto& [width, height, unit] : screens) {
        SCOPED_TRACE(Format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(1);
        EXPECT_NEAR_VEC2(button->Position(), Vec2(static_cast<float>(width) - 50 * unit, 20 * unit), 0.01f);
    }
}

}  // namespace
