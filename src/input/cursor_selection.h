#pragma once

#include <vector>

#include "engine/base/ref.h"

class Text;

// Lets a gamepad work a screen of touch buttons: a red cursor moves through their labels, and Confirm clicks the
// button that is the label's parent. After changing the list, its owner puts the cursor back on the first.
class ControllerCursorSelection {
public:
    // Each frame while a controller is in use.
    void ControllerHandle(bool useHorizontal, bool useVertical);
    // With no forced index it reads the pad.
    void HandleNavigation(bool useHorizontal, bool useVertical, int forcedIndex = -1);
    void SelectOption(int index) const;

    std::vector<Ref<Text>> menuTextOpts;
    int currentIndex = 0;
    bool isQuit = false;  // Cancel was released. The owner clears it.

private:
    void HandleValueUpdates(int index) const;
};
