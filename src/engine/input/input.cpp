/*
 * Collects input as it is fed and turns it once a frame into the devices and pointers that callers
 * read. Keys, fingers, the mouse and the wheel are only noted when InputFeed gets them, whereas
 * gamepads are plugged and unplugged at once. Input::Advance brings the noted input into view:
 * keys first, then pointers, touch controls and devices, whose use may change the active one. Both
 * classes share one InputState, which Reset replaces as a whole.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/input/pointer.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/frame.h"

ENGINE_HOOK(Phase::Input, -10, Input::Advance);
ENGINE_HOOK(Phase::Reset, 0, Input::Reset);

namespace {

// A finger as it was fed. Lifting it and putting it down again makes a new one.
struct Finger {
    // Can occur twice in the list: FindFinger skips lifted entries, so a finger that lifts and
    // lands again within one frame gets a second entry while the first still has its release to
    // show.
    int number;
    Vec2 position;
    // Where it landed, which is where its first frame shows it, however far it has moved since.
    Vec2 start;
    bool lifted = false;
};

// Must stay at one address, since devices and active point to its own members; a copy would keep
// pointing into the old object.
struct InputState {
    InputDevice keyboard{"Keyboard", DeviceClass::Controller};
    InputDevice touch{"Touch Screen", DeviceClass::TouchScreen};
    // Held by pointer so that a gamepad keeps its address, which devices, usedDevices and active
    // store, when this vector grows.
    std::vector<std::unique_ptr<InputDevice>> gamepads;
    Ref<InputDevice> virtualPad;
    std::vector<InputDevice*> devices{&keyboard, &touch};
    std::vector<InputDevice*> usedDevices;
    InputDevice* active = &touch;

    // pointers[i + 1] shows fingers[i].
    std::vector<Pointer> pointers{Pointer()};
    std::vector<Finger> fingers;
    int nextPointerId = 0;
    Vec2 fedMousePosition;
    float wheel = 0, fedWheel = 0;
};

bool (*widgetTest)(Vec2) = nullptr;

std::unique_ptr<InputState>& StateSlot() {
    static auto state = std::make_unique<InputState>();
    return state;
}

InputState& State() { return *StateSlot(); }

bool IsOverWidget(Vec2 position) { return widgetTest && widgetTest(position); }

Finger* FindFinger(int number) {
    for (Finger& finger : State().fingers) {
        if (finger.number == number && !finger.lifted) return &finger;
    }
    return nullptr;
}

// touchesControls is decided only in the frame of a press and kept until the next one, so sliding
// onto or off a widget does not change it. Noting the use lets a touch make the screen the active
// device even if no control was hit.
void AdvancePointer(Pointer& pointer, Vec2 position, bool down, bool isFinger) {
    pointer.delta = position - pointer.position;
    pointer.position = position;
    pointer.contact.Advance(down ? 1.0f : 0.0f);
    if (!pointer.contact.WasPressed()) return;
    pointer.touchesControls = isFinger && !IsOverWidget(position);
    if (pointer.touchesControls) State().touch.NoteUse();
}

void AdvanceFingers(InputState& state) {
    // Drops the fingers whose release was shown last frame. Going backwards keeps the indices
    // still to be visited valid, and index 0 is the mouse, which stays.
    for (size_t i = state.pointers.size() - 1; i > 0; --i) {
        if (state.pointers[i].contact.IsHeld()) continue;
        state.pointers.erase(state.pointers.begin() + static_cast<ptrdiff_t>(i));
        state.fingers.erase(state.fingers.begin() + static_cast<ptrdiff_t>(i - 1));
    }
    for (size_t i = 0; i < state.fingers.size(); ++i) {
        const Finger& finger = state.fingers[i];
        if (i + 1 < state.pointers.size()) {
            AdvancePointer(state.pointers[i + 1], finger.position, !finger.lifted, true);
            continue;
        }
        // A new finger is shown pressed at its start even if it has been lifted by now, so a quick
        // tap is not lost. Say it lands at (100, 100), moves to (140, 100) and lifts before one
        // Advance: that frame shows a press at (100, 100), the next a release at (140, 100) with a
        // delta of (40, 0), and the one after drops it.
        Pointer& pointer = state.pointers.emplace_back();
        pointer.id = state.nextPointerId++;
        pointer.position = finger.start;
        AdvancePointer(pointer, finger.start, true, true);
    }
}

}  // namespace

std::span<InputDevice* const> Input::Devices() { return State().devices; }
std::span<InputDevice* const> Input::DevicesUsedThisFrame() { return State().usedDevices; }
InputDevice& Input::ActiveDevice() { return *State().active; }
InputDevice& Input::KeyboardDevice() { return State().keyboard; }
InputDevice& Input::TouchDevice() { return State().touch; }
std::span<const Pointer> Input::Pointers() { return State().pointers; }
const Pointer& Input::PrimaryPointer() { return Pointers()[Pointers().size() > 1 ? 1 : 0]; }
float Input::MouseWheel() { return State().wheel; }
void Input::SetWidgetTest(bool (*test)(Vec2)) { widgetTest = test; }

void Input::SetActiveDevice(InputDevice& device) {
    if (std::exchange(State().active, &device) == &device) return;
    Guarded("active device changed", [&] { activeDeviceChanged(device); });
}

void Input::Advance() {
    InputState& state = State();
    const bool keyboardOwnsMouse = state.active == &state.keyboard;
    // Comes first because the mouse pointer below reads Mouse0 from it, and because it sets the
    // keyboard device's buttons before that device advances. The test takes the fed position, as
    // the mouse pointer still has last frame's.
    Keyboard::Advance([] { return State().active == &State().keyboard && !IsOverWidget(State().fedMousePosition); });
    AdvancePointer(state.pointers.front(), state.fedMousePosition, Keyboard::IsHeld(KeyCode::Mouse0),
                   !keyboardOwnsMouse);
    AdvanceFingers(state);
    state.wheel = std::exchange(state.fedWheel, 0.0f);
    TouchControl::DriveAll(state.touch, state.pointers);

    state.usedDevices.clear();
    for (InputDevice* device : state.devices) {
        device->Advance();
        if (device->WasUsed()) state.usedDevices.push_back(device);
    }
    // An active device that is still in use keeps its place. Otherwise the last used one in list
    // order takes over, so a gamepad wins over the touch screen.
    if (!state.active->WasUsed() && !state.usedDevices.empty()) SetActiveDevice(*state.usedDevices.back());
}

void Input::Reset() {
    deviceAttached.Clear();
    deviceDetached.Clear();
    activeDeviceChanged.Clear();
    Keyboard::Reset();
    StateSlot() = std::make_unique<InputState>();
}

void InputFeed::SetKey(KeyCode key, bool down) { Keyboard::Feed(key, down); }
void InputFeed::Type(std::string_view text) { Keyboard::FeedText(text); }
void InputFeed::MoveMouse(Vec2 position) { State().fedMousePosition = position; }
void InputFeed::TurnWheel(float notches) { State().fedWheel += notches; }

void InputFeed::TapKey(KeyCode key) {
    SetKey(key, true);
    SetKey(key, false);
}

void InputFeed::Touch(int finger, Vec2 position) {
    if (Finger* known = FindFinger(finger)) {
        known->position = position;
    } else {
        State().fingers.push_back({finger, position, position});
    }
}

void InputFeed::Lift(int finger) {
    if (Finger* known = FindFinger(finger)) known->lifted = true;
}

InputDevice& InputFeed::PlugGamepad(std::string name, DeviceStyle style) {
    InputState& state = State();
    InputDevice& gamepad =
        *state.gamepads.emplace_back(std::make_unique<InputDevice>(std::move(name), DeviceClass::Controller, style));
    state.devices.push_back(&gamepad);
    Guarded("device attached", [&] { Input::deviceAttached(gamepad); });
    return gamepad;
}

void InputFeed::Unplug(InputDevice& gamepad) {
    InputState& state = State();
    // Taken off the lists first, so handlers no longer find it there, but destroyed last, since
    // the event and the check of active still need it.
    std::erase(state.devices, &gamepad);
    std::erase(state.usedDevices, &gamepad);
    Guarded("device detached", [&] { Input::deviceDetached(gamepad); });
    if (state.active == &gamepad) Input::SetActiveDevice(state.keyboard);
    std::erase_if(state.gamepads, [&](const auto& owned) { return owned.get() == &gamepad; });
}

InputDevice& InputFeed::VirtualPad() {
    if (!State().virtualPad) State().virtualPad = PlugGamepad("Virtual Gamepad", DeviceStyle::XBox);
    return *State().virtualPad;
}

// The keyboard device is left out because Keyboard::Advance sets its buttons anew from the keys in
// each frame.
void InputFeed::ReleaseAll() {
    Keyboard::ReleaseAll();
    for (Finger& finger : State().fingers) finger.lifted = true;
    for (const auto& gamepad : State().gamepads) gamepad->ReleaseAll();
}
