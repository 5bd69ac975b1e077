/*
 * Tracks the keys and mouse buttons frame by frame and works the controls of the keyboard device
 * from them. Feed and FeedText gather changes between frames; Advance publishes them, settles for
 * each new press which bindings it may work, and sets the device's buttons to match. All this
 * lives in one file-wide state, and Advance has to run before the keyboard device's own Advance
 * for a press to show in the same frame.
 */
#include "engine/input/keyboard.h"

#include <array>
#include <span>
#include <utility>

#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/key_code.h"

namespace {

using enum ControlType;

constexpr Keyboard::Binding fixedBindings[] = {
    {KeyCode::Space, Button13},         {KeyCode::Return, Button13},
    {KeyCode::KeypadEnter, Button13},   {KeyCode::Escape, Menu},
    {KeyCode::LeftShift, RightTrigger}, {KeyCode::RightShift, RightTrigger},
    {KeyCode::UpArrow, DPadUp},         {KeyCode::UpArrow, LeftStickUp},
    {KeyCode::DownArrow, DPadDown},     {KeyCode::DownArrow, LeftStickDown},
    {KeyCode::LeftArrow, DPadLeft},     {KeyCode::LeftArrow, LeftStickLeft},
    {KeyCode::RightArrow, DPadRight},   {KeyCode::RightArrow, LeftStickRight},
};
constexpr Keyboard::Binding menuBindings[] = {
    {KeyCode::Return, Action1}, {KeyCode::KeypadEnter, Action1}, {KeyCode::Escape, Action2}};

// Which bindings a held key works.
enum class Reach { Nothing, Play, PlayAndMenu };

// latch takes what is fed between frames, control shows the current frame, and reach is set at a
// press and kept until the next one.
struct KeyState {
    ButtonLatch latch;
    InputControl control;
    Reach reach = Reach::Nothing;
};

struct KeyboardState {
    // Indexed by key code: Mouse4 is 323 + 4 = 327, which makes 328 entries.
    std::array<KeyState, static_cast<size_t>(KeyCode::Mouse4) + 1> keys;
    KeyCode pressedKey = KeyCode::None;
    std::vector<Keyboard::Binding> bindings;
    std::function<bool()> menuTest;
    bool typing = false;
    std::string typed, typedSinceFrame;
} state;

// Codes from a damaged settings file read as None, which is never down.
KeyState& StateOf(KeyCode key) {
    const auto index = static_cast<size_t>(key);
    return state.keys[index < state.keys.size() ? index : 0];
}

// A key pressed while typing keeps Reach::Nothing after typing ends, until it is pressed again.
// Without a menu test no menu counts as open.
Reach ReachOfNewPress(KeyCode key, bool (*mouseWorksControls)()) {
    if (state.typing) return Reach::Nothing;
    const bool inMenu = state.menuTest && state.menuTest();
    if (IsMouseButton(key)) return !inMenu && mouseWorksControls() ? Reach::Play : Reach::Nothing;
    return inMenu ? Reach::PlayAndMenu : Reach::Play;
}

void WorkControls(InputDevice& device) {
    std::array<bool, controlTypeCount> down{};
    const auto apply = [&](std::span<const Keyboard::Binding> bindings, Reach needed) {
        for (const auto& [code, control] : bindings) {
            const KeyState& key = StateOf(code);
            // One held key is enough, so letting go of Space while Return is down keeps Button13
            // held. From the two fixed tables, Return pressed in play gives Button13 alone, even
            // if a menu opens meanwhile; pressed in a menu it gives Action1 as well.
            down[static_cast<size_t>(control)] |= key.control.IsHeld() && key.reach >= needed;
        }
    };
    apply(state.bindings, Reach::Play);
    apply(fixedBindings, Reach::Play);
    apply(menuBindings, Reach::PlayAndMenu);
    // Sets idle controls too, which lets go of a control whose binding was replaced while its key
    // was held.
    for (size_t i = 0; i < down.size(); ++i) device.SetButton(static_cast<ControlType>(i), down[i]);
}

}  // namespace

const InputControl& Keyboard::Key(KeyCode key) { return StateOf(key).control; }
KeyCode Keyboard::PressedKey() { return state.pressedKey; }
void Keyboard::SetBindings(std::vector<Binding> bindings) { state.bindings = std::move(bindings); }
void Keyboard::SetMenuTest(std::function<bool()> test) { state.menuTest = std::move(test); }
void Keyboard::SetTyping(bool typing) { state.typing = typing; }
bool Keyboard::IsTyping() { return state.typing; }
const std::string& Keyboard::TypedText() { return state.typed; }

void Keyboard::Feed(KeyCode key, bool down) {
    if (key != KeyCode::None) StateOf(key).latch.Set(down);
    // Backspace brings no text of its own, so it joins the typed text here; each key repeat adds
    // another.
    if (key == KeyCode::Backspace && down) FeedText("\b");
}

void Keyboard::FeedText(std::string_view text) {
    if (state.typing) state.typedSinceFrame += text;
}

void Keyboard::ReleaseAll() {
    for (KeyState& key : state.keys) key.latch.Set(false);
}

void Keyboard::Advance(bool (*mouseWorksControls)()) {
    state.typed = std::exchange(state.typedSinceFrame, {});
    state.pressedKey = KeyCode::None;
    for (size_t i = 0; i < state.keys.size(); ++i) {
        KeyState& key = state.keys[i];
        key.control.Advance(key.latch.Advance() ? 1.0f : 0.0f);
        if (!key.control.WasPressed()) continue;
        // The highest code wins when several go down in one frame: Mouse0 (323) over A (97).
        state.pressedKey = static_cast<KeyCode>(i);
        key.reach = ReachOfNewPress(state.pressedKey, mouseWorksControls);
    }
    WorkControls(Input::KeyboardDevice());
}

void Keyboard::Reset() { state = {}; }
