// Feeds the window's events and SDL's gamepads to the input module.

#include <SDL.h>

#include <map>

#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/platform/app_window.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"

namespace {

// Scan codes that follow each other, and the key of the first.
struct KeyRun {
    // A run works only where both enumerations count in the same order. SDL puts 0 after 9 while
    // KeyCode puts Alpha0 before Alpha1, so the digits need two entries; likewise SDL has down
    // before up, so those arrows stand alone.
    SDL_Scancode first;
    KeyCode key;
    int count = 1;
};

// clang-format off
constexpr KeyRun keyRuns[] = {
    {SDL_SCANCODE_A, KeyCode::A, 26}, {SDL_SCANCODE_1, KeyCode::Alpha1, 9}, {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_F1, KeyCode::F1, 12}, {SDL_SCANCODE_KP_1, KeyCode::Keypad1, 9}, {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide, 5}, {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_TAB, KeyCode::Tab}, {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_MINUS, KeyCode::Minus}, {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash}, {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote}, {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma}, {SDL_SCANCODE_PERIOD, KeyCode::Period, 2},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock}, {SDL_SCANCODE_INSERT, KeyCode::Insert, 2},
    {SDL_SCANCODE_DELETE, KeyCode::Delete}, {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp}, {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow, 2}, {SDL_SCANCODE_DOWN, KeyCode::DownArrow}, {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt}, {SDL_SCANCODE_RALT, KeyCode::RightAlt},
};

// SDL numbers the middle button before the right one, KeyCode the other way round, so the codes
// cannot be had by adding an offset.
constexpr std::pair<int, KeyCode> mouseButtons[] = {
    {SDL_BUTTON_LEFT, KeyCode::Mouse0}, {SDL_BUTTON_RIGHT, KeyCode::Mouse1}, {SDL_BUTTON_MIDDLE, KeyCode::Mouse2},
    {SDL_BUTTON_X1, KeyCode::Mouse3}, {SDL_BUTTON_X2, KeyCode::Mouse4},
};

// The two triggers are absent because SDL reports them as axes, which ReadAxes handles.
constexpr std::pair<int, ControlType> padButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, ControlType::Action1}, {SDL_CONTROLLER_BUTTON_B, ControlType::Action2},
    {SDL_CONTROLLER_BUTTON_X, ControlType::Action3}, {SDL_CONTROLLER_BUTTON_Y, ControlType::Action4},
    {SDL_CONTROLLER_BUTTON_BACK, ControlType::View}, {SDL_CONTROLLER_BUTTON_START, ControlType::Start},
    {SDL_CONTROLLER_BUTTON_GUIDE, ControlType::Home}, {SDL_CONTROLLER_BUTTON_TOUCHPAD, ControlType::TouchPadButton},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, ControlType::LeftStickButton},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, ControlType::RightStickButton},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ControlType::LeftBumper},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ControlType::RightBumper},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, ControlType::DPadUp}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ControlType::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ControlType::DPadLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ControlType::DPadRight},
};
// clang-format on

struct OpenPad {
    // Owned by this entry and closed in UnplugPad. The device belongs to the input module and can
    // vanish earlier, for instance in Input::Reset, so its Ref must be tested before use.
    SDL_GameController* controller;
    Ref<InputDevice> device;
};

// Keyed by SDL's instance id, which stays with a pad while it is connected; device indices shift
// as pads come and go.
std::map<SDL_JoystickID, OpenPad> openPads;

// None for a code that it lacks.
template <class Value, size_t Count>
Value LookUp(const std::pair<int, Value> (&table)[Count], int code) {
    for (const auto& [known, value] : table) {
        if (known == code) return value;
    }
    return Value::None;
}

KeyCode KeyOf(SDL_Scancode code) {
    for (const KeyRun& run : keyRuns) {
        // The distance into the run carries over to the key: the scan code of C is 2 past that of
        // A, which gives 97 + 2 = 99, KeyCode::C.
        const int step = code - run.first;
        if (step >= 0 && step < run.count) return static_cast<KeyCode>(static_cast<int>(run.key) + step);
    }
    return KeyCode::None;
}

// From shares of the window, counted from its top left.
Vec2 ToScreen(float x, float y) { return Vec2(x, 1 - y) * Screen::Size(); }

// Mouse events count in window units, which can differ from screen pixels, so the position goes
// through shares of the window. The added half aims at the middle of a unit: in an 800 x 600
// window shown on a 1600 x 1200 screen, (0, 599) becomes (1, 1), as 0.5 / 800 * 1600 = 1 and (1 -
// 599.5 / 600) * 1200 = 1.
void MoveMouse(Uint32 windowId, int x, int y) {
    int width = Screen::Width(), height = Screen::Height();
    // An id that belongs to no window leaves the screen's own size in place.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &width, &height);
    const auto share = [](int at, int size) { return (static_cast<float>(at) + 0.5f) / static_cast<float>(size); };
    InputFeed::MoveMouse(ToScreen(share(x, width), share(y, height)));
}

DeviceStyle StyleOf(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return DeviceStyle::XBox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return DeviceStyle::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return DeviceStyle::Switch;
        // Also takes in controllers whose make SDL cannot tell.
        default: return DeviceStyle::Unknown;
    }
}

void PlugPad(int index) {
    // Opening a pad again would add a reference to SDL's handle, which the single close in
    // UnplugPad would not give back, and would plug in a second device for it.
    if (openPads.contains(SDL_JoystickGetDeviceInstanceID(index))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (!controller) return Log::Warning("A gamepad could not be opened: {}", SDL_GetError());
    // SDL may have no name for a pad and then returns null, which must not reach std::string.
    const char* name = SDL_GameControllerName(controller);
    openPads[SDL_JoystickGetDeviceInstanceID(index)] = {
        controller, InputFeed::PlugGamepad(name ? name : "Gamepad", StyleOf(controller))};
}

void UnplugPad(SDL_JoystickID id) {
    // The entry leaves the map before Unplug raises its events, so a handler that leads back here
    // finds nothing to remove twice. The extracted node keeps the handle and the Ref until the
    // end.
    const auto removed = openPads.extract(id);
    // Empty for a pad that was never opened or is already removed.
    if (!removed) return;
    // The handle is closed below even if the device has already gone.
    if (removed.mapped().device) InputFeed::Unplug(*removed.mapped().device);
    SDL_GameControllerClose(removed.mapped().controller);
}

// Also null when the pad is open but its device is gone, so callers may use device without testing
// it.
const OpenPad* FindPad(SDL_JoystickID id) {
    const auto found = openPads.find(id);
    return found != openPads.end() && found->second.device ? &found->second : nullptr;
}

// Reads all six axes whichever one moved, since a stick is set as a whole vector. SDL's y grows
// downwards and is negated to point up. Dividing by 32767 turns a half-pulled trigger of 16384
// into about 0.5.
void ReadAxes(const OpenPad& pad) {
    const auto axis = [&](SDL_GameControllerAxis which) {
        return static_cast<float>(SDL_GameControllerGetAxis(pad.controller, which)) / SDL_JOYSTICK_AXIS_MAX;
    };
    pad.device->SetLeftStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    pad.device->SetRightStick({axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
    pad.device->SetTrigger(ControlType::LeftTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.device->SetTrigger(ControlType::RightTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

void OnKey(const SDL_KeyboardEvent& event) {
    // Goes by the key's place and not its letter: the key marked Z on a French keyboard sits where
    // W is on a US one and reads as KeyCode::W. Keys outside the table become None, which
    // Keyboard::Feed ignores.
    const KeyCode key = KeyOf(event.keysym.scancode);
    const bool down = event.state == SDL_PRESSED;
    // Only the press is held back. A release always goes through, so a Return that was down before
    // Alt cannot stay held.
    const bool switchesFullScreen = down && key == KeyCode::Return && (event.keysym.mod & KMOD_ALT);
    if (!switchesFullScreen) InputFeed::SetKey(key, down);
}

void OnFinger(const SDL_TouchFingerEvent& event) {
    // A laptop's touch pad reports fingers too, but it is the mouse.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    // SDL's finger ids have 64 bits. Keeping the low 31 gives an int that is never negative, as
    // InputFeed wants: 0x80000005 becomes 5.
    const int finger = static_cast<int>(event.fingerId & INT32_MAX);
    if (event.type == SDL_FINGERUP) {
        InputFeed::Lift(finger);
    } else {
        // SDL gives finger positions as shares of the window already, so unlike the mouse they
        // need no window size.
        InputFeed::Touch(finger, ToScreen(event.x, event.y));
    }
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return OnKey(event.key);
        case SDL_TEXTINPUT: return InputFeed::Type(event.text.text);
        case SDL_MOUSEMOTION: return MoveMouse(event.motion.windowID, event.motion.x, event.motion.y);
        // Smooth wheels turn by fractions of a notch, which TurnWheel adds up until the next
        // frame.
        case SDL_MOUSEWHEEL: return InputFeed::TurnWheel(event.wheel.preciseY);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Input tests a press against the fed mouse position, so the click brings its own
            // along in case no motion event led there.
            MoveMouse(event.button.windowID, event.button.x, event.button.y);
            return InputFeed::SetKey(LookUp(mouseButtons, event.button.button), event.button.state == SDL_PRESSED);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return OnFinger(event.tfinger);
        // Here which is a device index, while in the other controller events it is an instance id.
        case SDL_CONTROLLERDEVICEADDED: return PlugPad(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED: return UnplugPad(event.cdevice.which);
        case SDL_CONTROLLERAXISMOTION:
            if (const OpenPad* pad = FindPad(event.caxis.which)) ReadAxes(*pad);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const OpenPad* pad = FindPad(event.cbutton.which)) {
                pad->device->SetButton(LookUp(padButtons, event.cbutton.button), event.cbutton.state == SDL_PRESSED);
            }
            return;
        default: return;
    }
}

void OnFocusChanged(bool focused) {
    // The release of a key let go in another window may never arrive here. A stick that stays
    // pushed reads as centred until its pad sends another axis event.
    if (!focused) InputFeed::ReleaseAll();
}

void StartListening() {
    // Added before the controller subsystem starts, because SDL announces pads that are already
    // connected with the same event as those plugged in later.
    AppWindow::eventReceived.Add(OnEvent);
    AppWindow::focusChanged.Add(OnFocusChanged);
    // Fingers and the mouse arrive as themselves, and face buttons by their place rather than their letter.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // With either conversion left on, one touch or click could arrive twice, as a finger and as
    // the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // So the lower face button of a Nintendo pad, marked B, comes in as SDL's A and works Action1.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // A failure costs only the gamepads; keys, mouse and touch go on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Warning("No gamepads: {}", SDL_GetError());
}

// An input method would swallow the movement keys if it were left on.
void FollowTyping() {
    // Compares with SDL's own state instead of a remembered one, so text input that SDL has
    // switched on by itself is switched off too. Start and stop are called only when the two
    // differ, not in every frame.
    if (Keyboard::IsTyping() == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    Keyboard::IsTyping() ? SDL_StartTextInput() : SDL_StopTextInput();
}

// Does nothing while no window is open, which leaves InputFeed to tests and scripts.
void ServeSystemInput() {
    static bool listening = false;
    if (AppWindow::IsOpen() && !listening) StartListening();
    listening = AppWindow::IsOpen();
    if (listening) FollowTyping();
}

}  // namespace

ENGINE_HOOK(Phase::Input, -20, ServeSystemInput);
