/*
 * Tells screens whether to behave as for a controller, and which way was pressed sideways.
 */
#include "services/widgets/input_mode.h"

#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "input/actions_controller.h"
#include "input/input_controller.h"

bool DecideIsControllerOrTouchScreen::DecideIsController() { return !ActionsController::Instance().IsTouchMode(); }

int PressedSideways() {
    const InputDevice& device = InputController::MenuDevice();
    // Right is tested first and wins if both were pressed.
    return device.WasPressed(ControlType::DirectionRight) ? 1 : device.WasPressed(ControlType::DirectionLeft) ? -1 : 0;
}
