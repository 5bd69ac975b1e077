/*
 * Drives the engine's window and input code with made-up SDL events and a virtual gamepad, and
 * checks what the engine reports. Key and mouse events go straight to AppWindow's handlers, while
 * the gamepad's state passes through SDL and is picked up by pumping. Either way the input must be
 * advanced, by a frame or by hand, before its state is read. Window, screen size and input are
 * shared by the whole process, so each test closes the window it opened.
 */
#include <SDL2/SDL.h>
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/platform/app_window.h"
#include "engine/platform/screenshot.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"  // IWYU pragma: keep (a texture is destroyed)
#include "support/engine_fixture.h"

namespace {

// The player's window, on a driver that needs no display.
void OpenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL drops joystick events while the program's windows lack keyboard focus, unless this hint
    // is set.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
#if __has_feature(address_sanitizer)
    // A library that opening the window loads is unloaded with it, and leaves its tables behind.
    const __lsan::ScopedDisabler whileOpening;
#endif
    AppWindow::Open("Test");
}

class SystemInput : public testing::Test {
protected:
    SystemInput() {
        OpenWindow();
        Frame();
    }
    ~SystemInput() override { AppWindow::Close(); }

    // Pumps first, so that what SDL has waiting counts in the frame that follows.
    static void Frame() {
        AppWindow::PumpEvents();
        RunFrames(1);
    }
};

TEST_F(SystemInput, EveryKeyHasOneScanCode) {
    // Starts with None, which the enum lists but the loop skips. A key given by two scan codes, or
    // still pressed after its release, would appear twice and fail the comparison.
    std::vector<KeyCode> seen{KeyCode::None};
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        for (const bool down : {true, false}) {
            SDL_Event event{.key = {.type = down ? SDL_KEYDOWN : SDL_KEYUP, .state = down}};
            event.key.keysym.scancode = static_cast<SDL_Scancode>(code);
            AppWindow::eventReceived(event);
            Input::Advance();
            const KeyCode key = Keyboard::PressedKey();
            if (key == KeyCode::None || code == SDL_SCANCODE_AC_BACK) continue;
            seen.push_back(key);
            const SDL_Keycode symbol = SDL_GetKeyFromScancode(event.key.keysym.scancode);
            // Keys that type an ASCII character have its code as their value: the A key gives 97,
            // 'a'.
            if (symbol < 128) EXPECT_EQ(static_cast<int>(key), symbol) << EnumName(key);
        }
    }
    std::vector<KeyCode> keys = EnumValues<KeyCode>();
    std::erase_if(keys, IsMouseButton);
    // Keys were gathered in scan code order.
    std::ranges::sort(seen);
    EXPECT_EQ(seen, keys);
}

TEST_F(SystemInput, AGamepadCanBePluggedInUsedAndPulledOut) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    Frame();
    // SDL finds only opened joysticks by instance, so a result shows that the frame above opened
    // the pad.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_TRUE(joystick);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    // SDL's vertical axis grows downwards, so its minimum is up.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    Frame();
    const Ref<InputDevice> pad = Input::ActiveDevice();
    EXPECT_TRUE(pad->WasPressed(ControlType::Action3));
    EXPECT_EQ(pad->LeftStick(), Vec2::Up);

    SDL_JoystickDetachVirtual(index);
    Frame();
    EXPECT_FALSE(pad);
}

TEST_F(SystemInput, TheMouseCountsFromTheBottomLeftAndLetsGoWithTheFocus) {
    const SDL_Event press{
        .button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .state = SDL_PRESSED, .x = 10, .y = 20}};
    AppWindow::eventReceived(press);
    Frame();
    // The centre of the pixel, with y flipped: on a screen 720 high, row 20 gives 699.5.
    EXPECT_NEAR_VEC2(Input::MousePosition(), Vec2(10.5f, Screen::Size().y - 20.5f), 0.01f);
    EXPECT_TRUE(Keyboard::WasPressed(KeyCode::Mouse1));
    // No button-up event is sent; losing focus alone must release the button.
    AppWindow::focusChanged(false);
    Frame();
    EXPECT_TRUE(Keyboard::WasReleased(KeyCode::Mouse1));
}

// A picture taken before the window opens is taken in a small unseen window, which the player's window replaces: it
// is shown at the size that the screen had, and leaves the screen that size once it closes.
TEST(Window, OpensInPlaceOfTheOneThatPicturesWereTakenIn) {
    Screenshot::Take();
    OpenWindow();
    AppWindow::PumpEvents();
    EXPECT_FALSE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_HIDDEN);
    AppWindow::Close();
    EXPECT_EQ(Screen::Size(), Vec2(Screen::defaultWidth, Screen::defaultHeight));
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}

}  // namespace
