#pragma once

#include <cmath>

#include "engine/base/named_enum.h"

// The controls of the standard gamepad layout, which every device is presented as. Action1 to Action4 are the bottom,
// right, left and top face buttons. The Direction ones follow whichever is stronger of the left stick and the d-pad.
// clang-format off
NAMED_ENUM(ControlType,
    None,
    Action1, Action2, Action3, Action4, LeftBumper, RightBumper, LeftTrigger, RightTrigger,
    LeftStickButton, RightStickButton, DPadUp, DPadDown, DPadLeft, DPadRight,
    Menu, Start, Options, Home, View, TouchPadButton, Button10, Button13,
    LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight, LeftStickX, LeftStickY,
    RightStickUp, RightStickDown, RightStickLeft, RightStickRight, RightStickX, RightStickY,
    DirectionUp, DirectionDown, DirectionLeft, DirectionRight, DirectionX, DirectionY);
// clang-format on

inline constexpr int controlTypeCount = static_cast<int>(ControlType::DirectionY) + 1;

// What a button, trigger, axis or key is doing. It stays the same for a whole frame, physics steps included.
class InputControl {
public:
    // 0 to 1, or -1 to 1 for an axis.
    float Value() const { return value; }
    bool IsHeld() const { return held; }
    bool WasPressed() const { return held && !wasHeld; }
    bool WasReleased() const { return !held && wasHeld; }

    // Starts a new frame.
    void Advance(float newValue) {
        wasHeld = held;
        value = newValue;
        held = std::abs(value) >= (wasHeld ? releaseBelow : pressFrom);
    }
    // Reads as idle for the rest of the frame, as if it had never been pressed.
    void Clear() { *this = {}; }
    // Whether a control at that value has been let go.
    static bool IsReleasedAt(float value) { return std::abs(value) < releaseBelow; }
    // Counts as held whenever either one is, and has the stronger value.
    void Merge(const InputControl& other) {
        if (std::abs(other.value) > std::abs(value)) value = other.value;
        held |= other.held;
        wasHeld |= other.wasHeld;
    }

private:
    // Two thresholds, so that a stick resting near one does not chatter.
    static constexpr float pressFrom = 0.45f;
    static constexpr float releaseBelow = 0.35f;

    float value = 0;
    bool held = false;
    bool wasHeld = false;
};

// Turns the ups and downs that arrive between frames into at most one change a frame, so that no tap is too short to
// be seen.
class ButtonLatch {
public:
    void Set(bool down) {
        if (down == latest) return;
        latest = down;
        backlog += backlog < maxBacklog ? 1 : -1;
    }
    // Whether the button is down in the frame that begins.
    bool Advance() {
        if (backlog > 0) --backlog;
        return latest != (backlog % 2 == 1);
    }

private:
    static constexpr int maxBacklog = 4;

    bool latest = false;
    int backlog = 0;
};
