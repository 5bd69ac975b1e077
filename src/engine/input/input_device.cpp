/*
 * Turns the buttons, trigger pulls and stick deflections stored on a device into the control
 * values of one frame. The setters only store; Advance merges what they stored, derives the stick
 * and direction controls from it, and decides whether the device was used.
 */
#include "engine/input/input_device.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"

#include <algorithm>
#include <utility>

namespace {

using Values = std::array<float, controlTypeCount>;

// Worn sticks do not reach their rim.
constexpr float fullDeflection = 0.9f;

// Rescales the length from 0.2..0.9 to 0..1, so a stick starts from zero at the edge of the dead
// zone instead of jumping: a raw (0.55, 0) becomes (0.5, 0), as 0.35 / 0.7 = 0.5.
Vec2 ApplyDeadZone(Vec2 raw) {
    return raw.Normalized() * Math::InverseLerp(InputDevice::deadZone, fullDeflection, raw.Length());
}

// The controls of a stick or d-pad follow each other: up, down, left, right, and for a stick x and y.
Vec2 ReadHalves(const Values& values, ControlType up) {
    const float* half = &values[static_cast<size_t>(up)];
    // Opposite halves cancel out, and up with right gives (1, 1), cut to about (0.71, 0.71).
    return Vec2(half[3] - half[2], half[0] - half[1]).ClampedLength(1);
}

void WriteStick(Values& values, ControlType up, Vec2 v) {
    const float parts[] = {
        std::max(v.y, 0.0f), std::max(-v.y, 0.0f), std::max(-v.x, 0.0f), std::max(v.x, 0.0f), v.x, v.y};
    std::ranges::copy(parts, &values[static_cast<size_t>(up)]);
}

Vec2 Stronger(Vec2 a, Vec2 b) { return a.LengthSquared() >= b.LengthSquared() ? a : b; }

// A stick that is held still or has come back to rest does not count as use.
bool Moved(Vec2 before, Vec2 now) { return now != Vec2::Zero && now != before; }

}  // namespace

InputDevice::InputDevice(std::string name, DeviceClass deviceClass, DeviceStyle style)
    : name(std::move(name)), deviceClass(deviceClass), style(style) {}

void InputDevice::ReleaseAll() {
    for (ButtonLatch& button : buttons) button.Set(false);
    pulls = {};
    leftStick = rightStick = Vec2::Zero;
}

void InputDevice::Advance() {
    Values values{};
    for (size_t i = 1; i < values.size(); ++i) {
        values[i] = buttons[i].Advance() ? 1.0f : pulls[i];
        // A held-off control reads 0 until its real value counts as released; the next press works
        // again.
        if (!heldOff[i]) continue;
        if (InputControl::IsReleasedAt(values[i])) {
            heldOff[i] = false;
        } else {
            values[i] = 0;
        }
    }

    const Vec2 left = Stronger(ApplyDeadZone(leftStick), ReadHalves(values, ControlType::LeftStickUp));
    const Vec2 right = Stronger(ApplyDeadZone(rightStick), ReadHalves(values, ControlType::RightStickUp));
    WriteStick(values, ControlType::LeftStickUp, left);
    WriteStick(values, ControlType::RightStickUp, right);
    WriteStick(values, ControlType::DirectionUp, Stronger(left, ReadHalves(values, ControlType::DPadUp)));

    // Must come before the loop below, while LeftStick and RightStick still read last frame's
    // controls. The exchange stands first so that || cannot skip clearing the note.
    used = std::exchange(useNoted, false) || Moved(LeftStick(), left) || Moved(RightStick(), right);
    for (size_t i = 0; i < values.size(); ++i) {
        controls[i].Advance(values[i]);
        used |= controls[i].WasPressed();
    }
}

void InputDevice::HoldOffPresses() {
    for (size_t i = 1; i < static_cast<size_t>(ControlType::LeftStickUp); ++i) {
        if (!controls[i].IsHeld()) continue;
        // Clear makes the control idle now; heldOff keeps the next Advance from raising it again.
        heldOff[i] = true;
        controls[i].Clear();
    }
}
