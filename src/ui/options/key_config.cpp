/*
 * Lists the key bindings in rows and changes them directly in the game settings. Update takes one
 * branch a frame: it waits for a key while the confirmation window is up, and otherwise leaves,
 * confirms or moves the cursor. Mouse and controller share currentIndex, which FieldHovered sets
 * and FieldClicked acts on. ExitMenu saves if asked and has InputController apply the bindings.
 */
#include "ui/options/key_config.h"

#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "ui/hud/game_ui.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/menu_stick.h"

REGISTER_COMPONENT(ConfigMenu);

namespace {

// The names under which the bindings are saved.
constexpr const char* actionNames[ConfigMenu::MouseAim] = {"MoveUp",   "MoveDown",    "MoveLeft", "MoveRight", "Skill0",
                                                           "Skill1",   "Skill2",      "Skill3",   "Skill4",    "Skill5",
                                                           "Interact", "LeftTrigger", "Map"};

InputSettings& Bindings() { return GameDataManager::gameSettings.inputSettings; }

// A key as the page names it: the mouse's buttons in words, the number keys without their prefix.
std::string KeyLabel(const std::string& key) {
    if (key == "Mouse0") return TextManager::GetUIText("keyConfigMenu-mouseLeft");
    if (key == "Mouse1") return TextManager::GetUIText("keyConfigMenu-mouseRight");
    if (key == "Mouse2") return TextManager::GetUIText("keyConfigMenu-mouseMiddle");
    if (key == "Space") return TextManager::GetUIText("keyConfigMenu-space");
    // Alpha1 is shown as 1.
    return Replace(key, "Alpha", "");
}

}  // namespace

// With Skill0 on J and Map on K, giving K to Skill0 leaves Map on J. The loop must come before the
// last write, or it would find the new key on this action too and put the old one back. The input
// must be a row before MouseAim, since actionNames ends there.
void ConfigMenu::AssignKeyToInput(CInput input, KeyCode key) {
    const KeyCode oldKey = Bindings().inputKeyDict[actionNames[input]];
    for (const char* action : actionNames) {
        if (Bindings().inputKeyDict[action] == key) Bindings().inputKeyDict[action] = oldKey;
    }
    Bindings().inputKeyDict[actionNames[input]] = key;
}

void ConfigMenu::Bind(Fields& f) {
    f("rows", rows);
    f.Method("FieldHovered", this, &ConfigMenu::FieldHovered).Method("FieldClicked", this, &ConfigMenu::FieldClicked);
}

void ConfigMenu::Awake() {
    confirmationWindow = Find("PressAnyKey");
    mouseAimFill = Find("Other/MouseAim/ButtonToggle/Fill");
    for (int row = 0; row < MouseAim; ++row) Menus::ValueLabel(rows[row]->Object(), "../FieldValue");
    Object().SetActive(false);
}

void ConfigMenu::LoadMenu() {
    isActive = firstFrame = true;
    currentIndex = MoveUp;
    confirmationWindow->SetActive(false);
    Object().SetActive(true);
    ShowValues();
}

void ConfigMenu::ExitMenu(bool save) {
    if (save) GameDataManager::SaveSettings();
    // Clearing isActive as it is read makes a second call skip this step.
    if (std::exchange(isActive, false)) InputController::ApplyKeyBindings();
    GameUI::RefreshCDUI();
    Object().SetActive(false);
}

void ConfigMenu::Update() {
    if (std::exchange(firstFrame, false)) return;
    // Releasing Cancel closes either the window, in AwaitKey, or the page, but not both in one
    // frame.
    if (confirmationWindow->IsActiveSelf()) {
        AwaitKey();
    } else if (InputController::GetAnyDeviceButtonUp("Cancel")) {
        ExitMenu(true);
    } else if (InputController::GetAnyDeviceButtonDown("Confirm")) {
        ConfirmSelected();
    } else {
        stick.MoveCursor(currentIndex, rowCount);
        stick.Update();
    }
    ShowValues();
}

void ConfigMenu::AwaitKey() {
    const KeyCode key = Keyboard::PressedKey();
    // Return and Escape are refused; the window then stays up until a bindable key is pressed or
    // Cancel is released.
    const bool isBindable = key != KeyCode::None && key != KeyCode::Return && key != KeyCode::Escape;
    if (isBindable) {
        AssignKeyToInput(static_cast<CInput>(currentIndex), key);
        Sounds::PlayConfirmAudio();
    } else if (!InputController::GetAnyDeviceButtonUp("Cancel")) {
        return;
    }
    confirmationWindow->SetActive(false);
    // The key just bound may also be a direction, which must not move the cursor while it is still
    // down.
    stick.Lock();
}

void ConfigMenu::ConfirmSelected() {
    if (currentIndex == Back) return ExitMenu(true);
    if (currentIndex < MouseAim) {
        // Makes the next Update return at once, so that the press that opened the window is not
        // taken as the new key.
        firstFrame = true;
        return confirmationWindow->SetActive(true);
    }
    if (currentIndex == Reset) {
        Bindings().Reset();
    } else {
        Bindings().useMouseAim = !Bindings().useMouseAim;
    }
    Sounds::PlayConfirmAudio();
}

void ConfigMenu::FieldHovered(int row) {
    // Ignored while a key is awaited, since AwaitKey binds the row at currentIndex.
    if (!confirmationWindow->IsActiveSelf() && std::exchange(currentIndex, row) != row) Menus::PlayMoveSound();
}

void ConfigMenu::FieldClicked() {
    if (!confirmationWindow->IsActiveSelf()) ConfirmSelected();
}

void ConfigMenu::ShowValues() const {
    Menus::Highlight(rows, currentIndex);
    mouseAimFill->SetActive(Bindings().useMouseAim);
    for (int row = 0; row < MouseAim; ++row) {
        const Ref<Text> value = rows[row]->Find<Text>("../FieldValue");
        value->SetText(KeyLabel(Bindings().GetKeyStr(actionNames[row])));
        value->color = rows[row]->color;
    }
}
