#pragma once

#include <span>

#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "engine/input/pointer.h"

class InputDevice;

// The devices and pointers, as they are in this frame.
class Input {
public:
    // The keyboard, the touch screen, then the gamepads as they were plugged in.
    static std::span<InputDevice* const> Devices();
    // Those that were used in this frame, in the same order.
    static std::span<InputDevice* const> DevicesUsedThisFrame();
    // The one used last; the touch screen until another is used.
    static InputDevice& ActiveDevice();
    // Making the touch screen active turns a keyboard player's mouse back into a finger.
    static void SetActiveDevice(InputDevice& device);
    static InputDevice& KeyboardDevice();
    static InputDevice& TouchDevice();

    static inline Event<InputDevice&> deviceAttached;
    // Raised while the device is still there, and still the active one if it was.
    static inline Event<InputDevice&> deviceDetached;
    static inline Event<InputDevice&> activeDeviceChanged;

    // The mouse, then the fingers from the oldest on. A lifted finger stays for the frame of its release.
    static std::span<const Pointer> Pointers();
    static const Pointer& Mouse() { return Pointers().front(); }
    // The oldest finger, or else the mouse.
    static const Pointer& PrimaryPointer();
    static Vec2 MousePosition() { return Mouse().position; }
    // Notches turned in this frame, positive away from the user.
    static float MouseWheel();

    // ---- For the engine

    // Tells whether a press at a screen position would go to a widget.
    static void SetWidgetTest(bool (*test)(Vec2 position));
    // Begins a frame: takes in everything that was fed since the last one.
    static void Advance();
    // Unplugs the gamepads and forgets all state, bindings and subscribers.
    static void Reset();
};
