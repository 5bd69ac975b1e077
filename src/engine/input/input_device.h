#pragma once

#include <array>
#include <string>

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"

NAMED_ENUM(DeviceClass, Unknown = 0, Controller = 3, TouchScreen = 12);

// Which symbols are printed on the buttons.
NAMED_ENUM(DeviceStyle, Unknown, XBox, PlayStation, Switch);

// A gamepad, the keyboard with the mouse, or the on-screen controls. A Ref to it turns false when it is unplugged.
class InputDevice : public Referable {
public:
    InputDevice(std::string name, DeviceClass deviceClass, DeviceStyle style = DeviceStyle::Unknown);

    const std::string& Name() const { return name; }
    DeviceClass Class() const { return deviceClass; }
    DeviceStyle Style() const { return style; }
    // No two devices share one, not even two pads of one make.
    int Id() const { return InstanceId(); }

    const InputControl& Control(ControlType type) const { return controls[static_cast<size_t>(type)]; }
    bool IsHeld(ControlType type) const { return Control(type).IsHeld(); }
    bool WasPressed(ControlType type) const { return Control(type).WasPressed(); }
    bool WasReleased(ControlType type) const { return Control(type).WasReleased(); }

    // At most 1 long, and zero inside the dead zone.
    Vec2 LeftStick() const { return Axes(ControlType::LeftStickX, ControlType::LeftStickY); }
    Vec2 RightStick() const { return Axes(ControlType::RightStickX, ControlType::RightStickY); }
    // The left stick or the d-pad, whichever is pushed further.
    Vec2 Direction() const { return Axes(ControlType::DirectionX, ControlType::DirectionY); }

    // Whether something was pressed or a stick was moved in this frame.
    bool WasUsed() const { return used; }

    // ---- For whatever drives the device. Changes show in the next frame.

    // A stick's half, such as LeftStickUp, may be pressed like a button.
    void SetButton(ControlType type, bool down) { buttons[static_cast<size_t>(type)].Set(down); }
    void SetTrigger(ControlType type, float pull) { pulls[static_cast<size_t>(type)] = pull; }
    // The raw deflection, y up.
    void SetLeftStick(Vec2 deflection) { leftStick = deflection; }
    void SetRightStick(Vec2 deflection) { rightStick = deflection; }
    // Counts as use although no control moved.
    void NoteUse() { useNoted = true; }
    void ReleaseAll();
    void Advance();
    // The buttons and triggers held now read as idle until they are let go; the sticks go on as they are.
    void HoldOffPresses();

    static constexpr float deadZone = 0.2f;

private:
    Vec2 Axes(ControlType x, ControlType y) const { return {Control(x).Value(), Control(y).Value()}; }

    std::string name;
    DeviceClass deviceClass;
    DeviceStyle style;
    std::array<InputControl, controlTypeCount> controls;
    bool used = false;

    std::array<ButtonLatch, controlTypeCount> buttons;
    std::array<float, controlTypeCount> pulls{};
    Vec2 leftStick, rightStick;
    bool useNoted = false;
    std::array<bool, controlTypeCount> heldOff{};
};
