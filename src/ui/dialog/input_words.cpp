#include "ui/dialog/input_words.h"

#include <array>

#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/input/input_device.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/dialog_manager.h"

namespace {

struct ActionWords {
    std::string_view action;
    std::string_view binding;  // The saved key binding; the key is fixed without one.
    std::string_view key;
    std::array<std::string_view, 3> pad;  // By pad type: XBox, PS, Switch.
};

constexpr ActionWords actionWords[] = {
    {"Slot0", "Skill0", "", {"X", "Square", "Y"}},   {"Slot1", "Skill1", "", {"A", "Cross", "B"}},
    {"Slot2", "Skill2", "", {"Y", "Triangle", "X"}}, {"Slot3", "Skill3", "", {"B", "Circle", "A"}},
    {"Slot4", "Skill4", "", {"LB", "L1", "L"}},      {"Slot5", "Skill5", "", {"RB", "R1", "R"}},
    {"Overdrive", "", "Shift", {"RT", "R2", "ZR"}},  {"Interact", "Interact", "", {"X", "Square", "Y"}},
    {"Confirm", "", "Space", {"A", "Cross", "B"}},   {"Cancel", "", "Escape", {"B", "Circle", "A"}},
};

constexpr std::string_view spokenActions[] = {"Move",  "Slot0",     "Slot1",    "Slot2",   "Slot3", "Slot4",
                                              "Slot5", "Overdrive", "Interact", "Confirm", "Cancel"};

// Mouse buttons have names in every language, and so has the space bar, which bears no word, as the keys page calls
// it; other keys are spelt as on the keyboard.
std::string KeyName(const std::string& key) {
    if (key.starts_with("Mouse")) return TextManager::GetUIText(Format("inputWord-{}", key));
    if (key == "Space") return TextManager::GetUIText("keyConfigMenu-space");
    if (key.starts_with("Alpha")) return key.substr(5);
    return key;
}

std::string KeyboardMove() {
    const InputSettings& keys = GameDataManager::gameSettings.inputSettings;
    return Format("{} {} {} {}", keys.GetKeyStr("MoveUp"), keys.GetKeyStr("MoveLeft"), keys.GetKeyStr("MoveDown"),
                  keys.GetKeyStr("MoveRight"));
}

}  // namespace

std::string InputWords::For(PlayerInput* device, std::string_view action) {
    // The words of the device in hand: a player's own, or else what the interface is in.
    const bool touch =
        device ? device->InputDev().Class() == DeviceClass::TouchScreen : ActionsController::Instance().IsTouchMode();
    if (touch) return TextManager::GetUIText(Format("inputWord-touch{}", action));
    const bool keyboard = !device || device->inputScheme == PlayerInput::InputScheme::Keyboard;
    if (action == "Move") return keyboard ? KeyboardMove() : TextManager::GetUIText("inputWord-padMove");
    for (const ActionWords& row : actionWords) {
        if (row.action != action) continue;
        if (!keyboard) return std::string(row.pad[static_cast<size_t>(device->gamePadType)]);
        const std::string key = row.binding.empty()
                                    ? std::string(row.key)
                                    : GameDataManager::gameSettings.inputSettings.GetKeyStr(row.binding);
        return KeyName(key);
    }
    return std::string(action);
}

void InputWords::RefreshSpeakers(PlayerInput* device) {
    constexpr std::string_view highlight = "#FFCC00";
    for (std::string_view action : spokenActions) {
        const std::string id = Format("Input{}", action);
        DialogManager::speakerDict[id] =
            DialogSpeakerInfo(id, For(device, action), std::string(highlight), {}, "", "", {}, "", "", {}, 0);
    }
}
