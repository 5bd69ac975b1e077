/*
 * Asks one yes/no question at a time, with its state in statics that whichever menu is polling
 * shares. The first RequestConfirmation call opens the window, later ones read the input, and the
 * call that finds an answer closes it and returns the result. Pointer input comes in through the
 * two methods bound by name and only changes that state; the next poll acts on it.
 */
#include "ui/menus/confirm_window.h"

#include "core/game_numbers.h"
#include "engine/base/color.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/flow/start_up.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(ConfirmHandlerUI);
START_UP_OBJECT(Core, 50, "ConfirmHandlerUI", "Assets/Templates/UI/ConfirmHandlerUI.template");

namespace {

constexpr std::string_view titleKeys[] = {"confirmWindow-title", "confirmWindow-titleSecond",
                                          "confirmWindow-titleThird", "confirmWindow-titleRestart"};
constexpr Color dangerColor{1, 0, 0, 1};

}  // namespace

void ConfirmHandlerUI::Bind(Fields& f) {
    f.Method("OptionHovered", this, &ConfirmHandlerUI::OptionHovered);
    f.Method("OptionClicked", this, &ConfirmHandlerUI::OptionClicked);
}

void ConfirmHandlerUI::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    canvas = Get<Canvas>();
    confirmWindow = Find("ConfirmWindow");
    titleText = confirmWindow->Find<Text>("Title/Text");
    TextManager::AddUIRef(titleKeys[0], titleText);
    answerButtons = {confirmWindow->Find<Button>("Options/Cancel"), confirmWindow->Find<Button>("Options/Confirm")};
    answerTexts = {answerButtons[0]->Find<Text>("Text"), answerButtons[1]->Find<Text>("Text")};
    // Starts closed. This works on the window and the canvas, so both must have been found by now.
    ForceQuitConfirmation();
}

bool ConfirmHandlerUI::RequestConfirmation(int confirmCount, bool isRed) {
    if (!readyStatus) {
        instance->titleText->color = isRed ? dangerColor : Color::White;
        // A count outside 0 to 3 leaves the title as it last was; restartCount, 3, picks the last
        // key.
        if (confirmCount >= 0 && confirmCount < std::ssize(titleKeys))
            instance->titleText->SetText(TextManager::GetUIText(titleKeys[confirmCount]));
        // Cancel is lit at first, so confirming without moving answers no.
        SetConfirmStatus(false);
        SetReadyStatus(true);
        Sounds::PlayConfirmAudio();
        return false;
    }
    // The first poll after opening only sets the flag and reads no input; the second is the first
    // that can answer.
    if (!std::exchange(inputReset, true)) return false;
    HandleSelection();
    if (!optionSelected) return false;
    // Closing leaves confirmationStatus alone, so it can still be returned below.
    SetReadyStatus(false);
    if (confirmationStatus) Sounds::PlayConfirmAudio();
    return confirmationStatus;
}

void ConfirmHandlerUI::ForceQuitConfirmation() { SetReadyStatus(false); }

void ConfirmHandlerUI::HandleSelection() {
    using enum ControlType;
    const InputDevice& device = InputController::MenuDevice();
    // Down or right wins if an opposite direction is pressed in the same frame.
    const bool toConfirm = device.WasPressed(DirectionDown) || device.WasPressed(DirectionRight);
    if (toConfirm || device.WasPressed(DirectionUp) || device.WasPressed(DirectionLeft)) {
        SetConfirmStatus(toConfirm);
        Menus::PlayMoveSound();
    }
    // Accepts whichever answer is lit, which may be Cancel. The Cancel button below answers no
    // even while Confirm is lit.
    if (InputController::GetAnyDeviceButtonDown("Confirm")) {
        optionSelected = true;
    } else if (InputController::GetAnyDeviceButtonUp("Cancel")) {
        optionSelected = true;
        SetConfirmStatus(false);
    }
}

void ConfirmHandlerUI::SetReadyStatus(bool status) {
    readyStatus = status;
    // Opening clears both flags; closing sets both, which is also their state at rest.
    optionSelected = inputReset = !status;
    if (!instance) return;
    instance->confirmWindow->SetActive(status);
    instance->canvas->SetEnabled(status);
}

void ConfirmHandlerUI::SetConfirmStatus(bool status) {
    confirmationStatus = status;
    // On the touch screen there is no cursor, so neither answer looks passed over.
    const bool hasCursor = Menus::IsController();
    // The answer doubles as the index: false is 0, Cancel, and true is 1, Confirm.
    for (const bool answer : {false, true}) {
        const bool isLit = !hasCursor || answer == status;
        instance->answerTexts[answer]->color = isLit ? GameNumbers::uiSelectedColor : GameNumbers::uiNotSelectedColor;
        instance->answerButtons[answer]->SetHighlighted(hasCursor && isLit);
    }
}
