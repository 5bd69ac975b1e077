/*
 * Asks whether to switch the invulnerable dash on, through two buttons that can be clicked or
 * chosen with a controller. Either answer ends in Close, and Cancel raises OnCancel before that.
 * The choice goes into the settings in memory, and nothing here writes them to disk.
 */
#include "ui/options/dash_question.h"

#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "input/input_controller.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/menu_stick.h"

REGISTER_COMPONENT(SetSprintInvincibility);

void SetSprintInvincibility::SetSprint(bool invulnerable) {
    GameDataManager::gameSettings.useDashInvulnerable = invulnerable;
}

void SetSprintInvincibility::Awake() {
    buttons = {Find<Button>("Background/ComfirmButton"), Find<Button>("Background/CancelButton")};  // as stored
    optionTexts = {buttons[0]->Find<Text>("Text"), buttons[1]->Find<Text>("Text")};
    buttons[0]->onClick.Add(this, &SetSprintInvincibility::Confirm);
    buttons[1]->onClick.Add(this, &SetSprintInvincibility::Cancel);
}

void SetSprintInvincibility::OnEnable() {
    selectIndex = 0;
    // The push to the right that opened the window must not choose Cancel.
    stick.Lock();
}

void SetSprintInvincibility::Update() {
    if (!Menus::IsController()) return;
    if (const int step = stick.StepAcross()) {
        // Set by direction and not added up, so a push to the right on Cancel stays on Cancel.
        selectIndex = step > 0 ? 1 : 0;
        Menus::PlayMoveSound();
    }
    stick.Update();
    Menus::Highlight(optionTexts, selectIndex);
    for (int index : {0, 1}) buttons[index]->SetHighlighted(index == selectIndex);
    // Returning here keeps a press that answers the question from also reaching the Cancel check
    // below.
    if (InputController::MenuDevice().WasPressed(ControlType::Action1)) return buttons[selectIndex]->Click();
    if (InputController::GetAnyDeviceButtonUp("Cancel")) Cancel();
}

void SetSprintInvincibility::Confirm() {
    SetSprint(true);
    Close();
}

void SetSprintInvincibility::Cancel() {
    OnCancel();
    Close();
}

void SetSprintInvincibility::Close() {
    // Raised while the window is still active.
    OnClose();
    Object().SetActive(false);
}
