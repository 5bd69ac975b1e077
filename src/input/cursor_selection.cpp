/*
 * Steps a cursor through a list of labels and clicks the button behind the current one.
 * ControllerHandle takes Confirm first, then Cancel, then movement, and currentIndex carries the
 * cursor from one call to the next. Movement ends in SelectOption, which repaints the labels, and
 * in the move sound.
 */
#include "input/cursor_selection.h"

#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "input/input_controller.h"
#include "ui/menus/menu_tools.h"

namespace {

// One step at most per call: 1 for right or down, -1 for left or up, 0 for neither. The forward
// test comes first and wins if both hold.
int ReadStep(bool useHorizontal, bool useVertical) {
    using enum ControlType;
    const InputDevice& device = InputController::MenuDevice();
    if ((useHorizontal && device.WasPressed(DirectionRight)) || (useVertical && device.WasReleased(DirectionDown)))
        return 1;
    if ((useHorizontal && device.WasReleased(DirectionLeft)) || (useVertical && device.WasReleased(DirectionUp)))
        return -1;
    return 0;
}

}  // namespace

void ControllerCursorSelection::ControllerHandle(bool useHorizontal, bool useVertical) {
    if (InputController::GetAnyDeviceButtonDown("Confirm")) {
        HandleValueUpdates(currentIndex);
    } else if (InputController::GetAnyDeviceButtonUp("Cancel")) {
        // Only the flag is set here, and the cursor stays put for this call. A Confirm, by
        // contrast, goes on to the navigation below.
        isQuit = true;
        return;
    }
    HandleNavigation(useHorizontal, useVertical);
}

void ControllerCursorSelection::HandleValueUpdates(int index) const {
    if (menuTextOpts.empty()) return;
    const Ref<Text> label = menuTextOpts.at(index);
    Log::Info("{}", label->GetText());
    label->Object().Parent()->Get<Button>()->onClick();
}

void ControllerCursorSelection::HandleNavigation(bool useHorizontal, bool useVertical, int forcedIndex) {
    const int count = static_cast<int>(menuTextOpts.size());
    // Forcing the index that is already current counts as no force, so the pad is read instead.
    if (forcedIndex != -1 && forcedIndex != currentIndex) {
        currentIndex = forcedIndex;
    } else {
        const int step = ReadStep(useHorizontal, useVertical);
        if (step == 0 || count == 0) return;
        // Adding count keeps the remainder from going negative: of 4 options, 0 with step -1 gives
        // 3 % 4 = 3, and 3 with step 1 gives 8 % 4 = 0. The test for an empty list above also
        // keeps this from dividing by zero.
        currentIndex = (currentIndex + step + count) % count;
    }
    SelectOption(currentIndex);
    Menus::PlayMoveSound();
}

// The option under the cursor in bright gold, the others in the labels' pale stone: both read on the dark slate face
// of a button and on the red face of a chosen one, where red and black letters did not.
void ControllerCursorSelection::SelectOption(int index) const {
    constexpr Color cursorColor = Color::Rgb(0xfad860), plainColor = Color::Rgb(0xe9e6ee);
    for (int each = 0; const Ref<Text>& label : menuTextOpts) label->color = each++ == index ? cursorColor : plainColor;
}
