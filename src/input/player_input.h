#pragma once

#include <string_view>

#include "core/directions.h"
#include "engine/base/ref.h"

class InputControl;
class InputDevice;
class Player;

// One player's view of the input. Buttons are read by name: "Skill0" to "Skill5", "Confirm", "Cancel", "Interact",
// "Menu", "View", "EquipMenu", "Overdrive" and "Map". It always reads the device that was used last, except that the
// partner's directions in two-device play come from the other device.
class VadovEdureDerora {
public:
    NESTED_ENUM(InputScheme, Gamepad, Keyboard);
    // The names end the names of the button prompts' sprites.
    NESTED_ENUM(GamePadType, XBox, PS, Switch);

    // Without a player it answers only for buttons and the stick.
    explicit VadovEdureDerora(Player* owner = nullptr);
    VadovEdureDerora(InputDevice& device, Player* owner);

    // "Skill3".
    static std::string_view SkillButton(int slot);
    static GamePadType PadTypeOf(std::string_view deviceName);

    // Moves on to the active device, with its scheme and pad type, if that has changed.
    InputDevice& InputDev();
    void ForgetDevice() { inputDev = nullptr; }

    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    bool DirectionWasPressed(InputDirection direction);

    // Both are of unit length, or zero.
    Vec2 GetMoveVector();
    Vec2 GetAimVector();

    bool IsMouseAim();
    // From the player's attack origin to the pointer.
    float GetMouseDist() const { return ToMouse().Length(); }
    float GetSqMouseDist() const { return ToMouse().LengthSquared(); }

    static inline bool allowMouseAim = true;
    // An idle stick keeps aiming where it last pointed. A cast turns this off while it lasts.
    static inline bool lockControllerAim = true;

    Ref<Player> player;
    // As of the latest read.
    InputScheme inputScheme = InputScheme::Gamepad;
    GamePadType gamePadType = GamePadType::XBox;
    Vec2 currentInputVector, curMoveVec, lastValidMoveVec;

private:
    void SetDevice(InputDevice& device);
    bool AnyControl(std::string_view name, bool (InputControl::*test)() const);
    Vec2 ToMouse() const;
    void MoveVecSocket();

    Ref<InputDevice> inputDev;
    Vec2 currentVet;  // The stick as the other device last heard of it.
};
