#pragma once

#include <string_view>

#include "core/directions.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class InputControl;
class InputDevice;
class Player;

// One player's view of the input. Buttons are read by name: "Skill0" to "Skill5", "Confirm", "Cancel", "Interact",
// "Menu", "View", "EquipMenu", "Overdrive" and "Map". It reads the device that was used last, but never one that
// another player on this machine holds as its own: a player who joined with a gamepad of its own reads only that one,
// and the partner's directions in two-device play come from the other device. A view without a player reads what the
// menus answer (InputController::MenuDevice).
class PlayerInput {
public:
    NESTED_ENUM(InputScheme, Gamepad, Keyboard);
    // The names end the names of the button prompts' sprites.
    NESTED_ENUM(GamePadType, XBox, PS, Switch);

    // Without a player it answers only for buttons and the stick.
    explicit PlayerInput(Player* owner = nullptr);
    PlayerInput(InputDevice& device, Player* owner);

    // "Skill3".
    static std::string_view SkillButton(int slot);
    static GamePadType PadTypeOf(std::string_view deviceName);

    // Moves on to the active device, with its scheme and pad type, if that has changed. A held device that is gone
    // reads as one that nothing presses.
    InputDevice& InputDev();
    void ForgetDevice() { inputDev = nullptr; }
    // The device of the latest read, without moving on to the active one; none before the first read.
    InputDevice* LastDevice() const { return inputDev; }
    // From now on it reads that device alone; when it is unplugged, nothing until it is given another.
    void HoldOwnDevice(InputDevice& device);
    bool HoldsOwnDevice() const { return holdsOwn; }
    // Held and still plugged in.
    bool HasOwnDevice() const { return holdsOwn && inputDev; }
    // Its gamepad was unplugged while another player shared the machine: it reads nothing until it takes up another.
    void WaitForPad();
    bool WaitsForPad() const { return waitsForPad; }
    void TakeUpPad(InputDevice& device);
    // Whether another player's view holds it as its own.
    static bool IsHeldByAnother(const InputDevice& device, const PlayerInput* asker);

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
    bool holdsOwn = false, waitsForPad = false;
    Vec2 currentVect;  // The stick as the other device last heard of it.
};
