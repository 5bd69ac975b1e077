#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/control.h"
#include "engine/input/key_code.h"

// The keys and mouse buttons themselves, and how they work the controls of the "Keyboard" device.
//
// Some keys have a fixed meaning beside the bound ones: Space and Enter are Button13, Escape is Menu, Shift is the
// right trigger, and the arrows are the d-pad and the left stick. In a menu Enter is also Action1 and Escape also
// Action2. Mouse buttons work their controls only while the keyboard is the active device, outside menus and widgets.
// What a key means is settled when it goes down, so opening a menu with it presses nothing in that menu.
class Keyboard {
public:
    struct Binding {
        KeyCode key;
        ControlType control;
    };

    static const InputControl& Key(KeyCode key);
    static bool IsHeld(KeyCode key) { return Key(key).IsHeld(); }
    static bool WasPressed(KeyCode key) { return Key(key).WasPressed(); }
    static bool WasReleased(KeyCode key) { return Key(key).WasReleased(); }
    // A key or mouse button that went down in this frame, or None.
    static KeyCode PressedKey();

    // Replaces the player's bindings: {KeyCode::W, ControlType::LeftStickUp}, {KeyCode::Mouse0, ControlType::Action3}.
    static void SetBindings(std::vector<Binding> bindings);
    // The game's answer to "is a menu open?", asked whenever a key goes down.
    static void SetMenuTest(std::function<bool()> test);

    // While typing, keys make text and work no controls, and phones show their keyboard.
    static void SetTyping(bool typing);
    static bool IsTyping();
    // What was typed in this frame; '\b' stands for Backspace.
    static const std::string& TypedText();

private:
    friend class Input;
    friend class InputFeed;

    static void Feed(KeyCode key, bool down);
    static void FeedText(std::string_view text);
    static void ReleaseAll();
    static void Advance(bool (*mouseWorksControls)());
    static void Reset();
};
