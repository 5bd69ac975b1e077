#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/input/control.h"
#include "engine/input/key_code.h"

// A named thing that the player can do, bound to controls of the active device and to keys.
class InputAction {
public:
    explicit InputAction(std::string name) : name(std::move(name)) {}

    InputAction& Bind(ControlType control);
    InputAction& Bind(KeyCode key);

    const std::string& Name() const { return name; }
    // The strongest of the bindings.
    float Value() const { return State().Value(); }
    bool IsHeld() const { return State().IsHeld(); }
    // Only the first binding to go down presses the action, and only the last to come up releases it.
    bool WasPressed() const { return State().WasPressed(); }
    bool WasReleased() const { return State().WasReleased(); }

private:
    InputControl State() const;

    std::string name;
    std::vector<ControlType> controls;
    std::vector<KeyCode> keys;
};

// The base of a game's set of actions:
//
//     struct Actions : InputActionSet {
//         InputAction& jump = CreateAction("Jump").Bind(ControlType::Action1).Bind(KeyCode::Space);
//     };
class InputActionSet {
public:
    InputActionSet() = default;
    InputActionSet(const InputActionSet&) = delete;
    InputActionSet& operator=(const InputActionSet&) = delete;

    // In the order of their creation.
    const std::deque<InputAction>& Actions() const { return actions; }

protected:
    InputAction& CreateAction(std::string name) { return actions.emplace_back(std::move(name)); }

private:
    std::deque<InputAction> actions;
};
