// Which picture shows an action on which device.

#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "ui/hud/game_ui.h"

namespace {

struct InputPictures {
    std::string_view action;
    std::string_view binding;  // The key follows this binding or, without one, is always `key`.
    std::string_view key;
    std::array<std::string_view, 3> pad;  // By pad type.
};

constexpr InputPictures inputButtonSprites[] = {
    {"Slot0", "Skill0", "", {"GamepadButtonBlue", "PSSquare", "SwitchY"}},
    {"Slot1", "Skill1", "", {"GamepadButtonGreen", "PSX", "SwitchB"}},
    {"Slot2", "Skill2", "", {"GamepadButtonYellow", "PSTriangle", "SwitchX"}},
    {"Slot3", "Skill3", "", {"GamepadButtonRed", "PSCircle", "SwitchA"}},
    {"Slot4", "Skill4", "", {"LeftButton", "PSL1", "SwitchL"}},
    {"Slot5", "Skill5", "", {"RightButton", "PSR1", "SwitchR"}},
    {"Overdrive", "", "Shift", {"RightTrigger", "PSR2", "SwitchZR"}},
    {"EquipMenu", "LeftTrigger", "", {"LeftTrigger", "PSL2", "SwitchZL"}},
    {"Confirm", "", "Space", {"GamepadButtonGreen", "PSX", "SwitchB"}},
    {"Cancel", "", "Escape", {"GamepadButtonRed", "PSCircle", "SwitchA"}},
    {"Interact", "Interact", "", {"GamepadButtonBlue", "PSSquare", "SwitchY"}},
    {"Map", "Map", "", {"R3", "R3", "R3"}},
};

// The key's picture: mouse buttons are "M0" to "M2", number keys go by their digit.
const Sprite* KeyboardSprite(const std::string& keyName) {
    return GameUI::KeyboardKeyIcons(Replace(Replace(Replace(keyName, "Mouse", "M"), "Alpha", ""), "Keypad", ""));
}

}  // namespace

const Sprite* GameUI::UIButtonIcons(std::string_view name) { return Sprite::Find(Format("UI/Gamepad/{}", name)); }

const Sprite* GameUI::KeyboardKeyIcons(std::string_view name) {
    const Sprite* sprite = name.empty() ? nullptr : Sprite::Find(Format("UI/KeyboardKeys/{}", name));
    return sprite ? sprite : Sprite::Find("UI/KeyboardKeys/KeyNotFound");
}

const Sprite* GameUI::GetInputSprite(PlayerInput* device, std::string_view action) {
    // Until something is pressed, a desktop's device in hand is the touch screen that it has not been touched on: its
    // prompts show the keys there, not a pad's buttons.
    const bool untouched =
        device && &device->InputDev() == &Input::TouchDevice() && !ActionsController::Instance().IsTouchMode();
    for (const InputPictures& row : inputButtonSprites) {
        if (row.action != (action.empty() ? "Confirm" : action)) continue;
        if (device && device->inputScheme != PlayerInput::InputScheme::Keyboard && !untouched) {
            return UIButtonIcons(row.pad[static_cast<size_t>(device->gamePadType)]);
        }
        const InputSettings& bindings = GameDataManager::gameSettings.inputSettings;
        return KeyboardSprite(row.binding.empty() ? std::string(row.key) : bindings.GetKeyStr(row.binding));
    }
    return nullptr;
}
