#pragma once

// The one test by which screens choose between their looks for a controller and for touch.
class DecideIsControllerOrTouchScreen {
public:
    // The keyboard counts as a controller.
    static bool DecideIsController();
};

// 1 if right was pressed on the active device in this frame, -1 if left was, and otherwise 0.
int PressedSideways();
