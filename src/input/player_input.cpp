/*
 * Answers what one player presses and where that player moves and aims. Button and stick reads go
 * through InputDev, which settles the device and brings inputScheme in line with it, so the scheme
 * is only current after such a call. Button names are then looked up in a table that lists
 * controls for each scheme. In networked play the local player's stick and aim are sent out, while
 * a remote player's are taken from the partner's object in place of the device.
 */
#include "input/player_input.h"

#include <algorithm>

#include "core/directions.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/net/net_message.h"
#include "engine/render/camera.h"
#include "input/input_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"

NET_SENDS(TransportObject, SetCurrentVect, (Vec2 move));
NET_SENDS(TransportObject, SetPlayerMove, (Vec2 move, Vec2 lastMove));

namespace {

using enum ControlType;

// The controls behind one button name. Unused places hold None.
struct ButtonMapping {
    std::string_view name;
    // A row with one list uses it for both schemes.
    std::array<ControlType, 4> gamepad, keyboard = gamepad;
};

// SkillButton uses the slot as an index here, so the skills must stay first and in slot order.
constexpr ButtonMapping buttonMapping[] = {
    {"Skill0", {Action3}},
    {"Skill1", {Action1}},
    {"Skill2", {Action4}},
    {"Skill3", {Action2}},
    {"Skill4", {LeftBumper}},
    {"Skill5", {RightBumper}},
    {"EquipMenu", {LeftTrigger}},
    {"Overdrive", {RightTrigger}},
    {"Map", {RightStickButton}},
    {"Confirm", {Action1}, {Button13}},
    {"Cancel", {Action2}, {Menu}},
    {"Interact", {Action3}, {Button10}},
    {"Menu", {Menu, Start, Options, Home}, {Menu}},
    {"View", {View, TouchPadButton}},
};

bool MentionsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(words, [&](std::string_view word) { return Contains(text, word); });
}

// What a player reads whose own gamepad is unplugged: nothing is ever pressed on it.
InputDevice& UnpluggedDevice() {
    static InputDevice device("Unplugged Gamepad", DeviceClass::Controller);
    return device;
}

}  // namespace

PlayerInput::PlayerInput(Player* owner) : player(owner) {}

PlayerInput::PlayerInput(InputDevice& device, Player* owner) : player(owner) { SetDevice(device); }

std::string_view PlayerInput::SkillButton(int slot) {
    return slot >= 0 && slot < Player::maxSkillCount ? buttonMapping[slot].name : "";
}

PlayerInput::GamePadType PlayerInput::PadTypeOf(std::string_view deviceName) {
    const std::string name = ToLower(deviceName);
    if (MentionsAny(name, {"playstation", "ps5", "ps4", "ps3", "ps2", "dualshock", "dualsense"}))
        return GamePadType::PS;
    if (MentionsAny(name, {"xbox", "360", "one", "x-box"})) return GamePadType::XBox;
    // A name that matches nothing counts as XBox, as "Wireless Controller" does.
    return Contains(name, "switch") ? GamePadType::Switch : GamePadType::XBox;
}

void PlayerInput::SetDevice(InputDevice& device) {
    inputDev = device;
    inputScheme = Contains(device.Name(), "Keyboard") ? InputScheme::Keyboard : InputScheme::Gamepad;
    if (inputScheme == InputScheme::Gamepad) gamePadType = PadTypeOf(device.Name());
}

void PlayerInput::HoldOwnDevice(InputDevice& device) {
    holdsOwn = true;
    SetDevice(device);
}

void PlayerInput::WaitForPad() {
    // With the flag set and no device, InputDev answers with the unplugged one until TakeUpPad.
    waitsForPad = true;
    inputDev = nullptr;
}

void PlayerInput::TakeUpPad(InputDevice& device) {
    waitsForPad = false;
    SetDevice(device);
}

bool PlayerInput::IsHeldByAnother(const InputDevice& device, const PlayerInput* asker) {
    return std::ranges::any_of(InputController::claimedInputDevices, [&](const auto& claimed) {
        // The asker is left out, so its own pad does not count against it; views that merely
        // follow the active device claim nothing.
        return claimed.get() != asker && claimed->holdsOwn && claimed->inputDev == &device;
    });
}

InputDevice& PlayerInput::InputDev() {
    // Comes first, so that a view tied to its own pad never falls through to the active device,
    // even when that pad is gone and inputDev is empty.
    if (waitsForPad || holdsOwn) return inputDev ? *inputDev : UnpluggedDevice();
    // One that holds the menus after its player has gone asks no one but the device in use.
    InputDevice* active =
        player || InputController::MenusHeldBy(this) ? &Input::ActiveDevice() : &InputController::MenuDevice();
    // The partner's pad, used last, leaves this player on what it used before, or on the keys: so does a pad that
    // this player read before the partner took it as its own, as players who join again after a match do.
    const auto partners = [&](const InputDevice& device) {
        return IsHeldByAnother(device, this) || &device == InputController::joiningPad;
    };
    // If the partner's pad A was used last, a view that last read pad B stays on B; one that last
    // read A, or nothing, turns to the keyboard.
    if (player && partners(*active))
        active = inputDev && !partners(*inputDev) ? inputDev.Get() : &Input::KeyboardDevice();
    if (inputDev != active) SetDevice(*active);
    return *active;
}

bool PlayerInput::AnyControl(std::string_view name, bool (InputControl::*test)() const) {
    // Has to come before the choice of list below, since it may change inputScheme.
    const InputDevice& device = InputDev();
    const auto* mapping = std::ranges::find(buttonMapping, name, &ButtonMapping::name);
    if (mapping == std::end(buttonMapping)) return false;
    return std::ranges::any_of(inputScheme == InputScheme::Keyboard ? mapping->keyboard : mapping->gamepad,
                               [&](ControlType type) { return type != None && (device.Control(type).*test)(); });
}

bool PlayerInput::GetButton(std::string_view name) { return AnyControl(name, &InputControl::IsHeld); }

bool PlayerInput::GetButtonDown(std::string_view name) { return AnyControl(name, &InputControl::WasPressed); }

bool PlayerInput::GetButtonUp(std::string_view name) { return AnyControl(name, &InputControl::WasReleased); }

bool PlayerInput::DirectionWasPressed(InputDirection direction) {
    switch (direction) {
        case InputDirection::Up: return InputDev().WasPressed(DirectionUp);
        case InputDirection::Down: return InputDev().WasPressed(DirectionDown);
        case InputDirection::Left: return InputDev().WasPressed(DirectionLeft);
        case InputDirection::Right: return InputDev().WasPressed(DirectionRight);
        default: return false;
    }
}

Vec2 PlayerInput::GetMoveVector() {
    currentInputVector = InputDev().LeftStick();
    if (player && BattleServerManager::IsNetworked()) MoveVecSocket();
    // The field keeps the stick's own length; only the returned copy is brought to unit length, so
    // a half tilt of (0.5, 0) returns (1, 0).
    return currentInputVector.Normalized();
}

void PlayerInput::MoveVecSocket() {
    // For a remote player this replaces the stick just read from the local device, and with no
    // partner the result is zero.
    if (!player->IsLocal()) {
        const Ref<TransportObject> partner = BattleServerManager::Partner();
        currentInputVector = partner ? partner->currentVect : Vec2::Zero;
        if (partner) lastValidMoveVec = partner->playerLastMove;
    } else if (const auto self = BattleServerManager::Self(); self && currentInputVector != currentVect) {
        // Remembered so that an unchanged stick sends nothing on the next read.
        currentVect = currentInputVector;
        Net::SetCurrentVect(self, currentVect);
    }
}

Vec2 PlayerInput::GetAimVector() {
    const bool isRemote = player && !player->IsLocal();
    curMoveVec = IsMouseAim() ? ToMouse().Normalized() : GetMoveVector();
    if (const auto partner = BattleServerManager::Partner(); partner && isRemote) {
        // A partner with a mouse does not aim where it runs.
        const Vec2 reported = partner->playerMove;
        // A zero report leaves the partner's running direction as the aim.
        if (reported != Vec2::Zero) curMoveVec = reported.Normalized();
    }
    // Zero is never stored here: after (1, 0) and a release of the stick, the locked aim is still
    // (1, 0) and the unlocked one is zero.
    if (curMoveVec != Vec2::Zero) lastValidMoveVec = curMoveVec;
    if (const auto self = BattleServerManager::Self(); self && player && !isRemote) {
        Net::SetPlayerMove(self, curMoveVec, lastValidMoveVec);
    }
    return lockControllerAim ? lastValidMoveVec : curMoveVec;
}

bool PlayerInput::IsMouseAim() {
    // Called for its effect: it brings inputScheme up to date before the test below.
    InputDev();
    return allowMouseAim && inputScheme == InputScheme::Keyboard && (!player || player->IsLocal());
}

Vec2 PlayerInput::ToMouse() const {
    const Ref<Camera> camera = Camera::Main();
    if (!player || !camera) return Vec2::Zero;
    return camera->ScreenToWorld(Input::MousePosition()) - player->AttackOrigin();
}
