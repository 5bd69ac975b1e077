/*
 * Gathers an action's bindings and merges their states afresh at each query, so the device active
 * at that moment counts.
 */
#include "engine/input/action_set.h"

#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"

InputAction& InputAction::Bind(ControlType control) {
    controls.push_back(control);
    return *this;
}

InputAction& InputAction::Bind(KeyCode key) {
    keys.push_back(key);
    return *this;
}

// Starts idle, so an action without bindings is never held.
InputControl InputAction::State() const {
    InputControl state;
    for (ControlType control : controls) state.Merge(Input::ActiveDevice().Control(control));
    for (KeyCode key : keys) state.Merge(Keyboard::Key(key));
    return state;
}
