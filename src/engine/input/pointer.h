#pragma once

#include "engine/base/vector.h"
#include "engine/input/control.h"

// A finger, or the mouse with its left button. Positions are screen pixels from the bottom left.
struct Pointer {
    static constexpr int mouseId = -1;

    bool IsMouse() const { return id == mouseId; }

    int id = mouseId;
    Vec2 position;
    // Since the last frame.
    Vec2 delta;
    InputControl contact;
    // Whether the current press may work the on-screen controls: it did not begin on a widget, and it is not a
    // keyboard player's mouse.
    bool touchesControls = false;
};
