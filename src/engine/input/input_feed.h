#pragma once

#include <string>
#include <string_view>

#include "engine/input/input_device.h"
#include "engine/input/key_code.h"

struct Vec2;

// Where input comes in: from the window, or from a test or script that has none. Whatever is fed shows in the next
// frame; a press and release fed together last one frame. Positions are screen pixels from the bottom left.
class InputFeed {
public:
    // Keys and mouse buttons. Feeding a held key again is a key repeat.
    static void SetKey(KeyCode key, bool down);
    static void TapKey(KeyCode key);
    static void Type(std::string_view text);
    static void MoveMouse(Vec2 position);
    static void TurnWheel(float notches);

    // Puts a finger down or moves it. Finger numbers are 0 or more.
    static void Touch(int finger, Vec2 position);
    static void Lift(int finger);

    // Drive the gamepad through its Set methods.
    static InputDevice& PlugGamepad(std::string name, DeviceStyle style = DeviceStyle::Unknown);
    static void Unplug(InputDevice& gamepad);
    // A gamepad for scripts, plugged in when first asked for.
    static InputDevice& VirtualPad();

    // Lets go of every key, button, stick and finger.
    static void ReleaseAll();
};
