/*
 * Turns the menu device's direction into signs and lets a push count once. StepDown and StepAcross
 * go through Latch, which Update arms again.
 */
#include "ui/options/menu_stick.h"

#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/ui/widgets/slider.h"
#include "input/input_controller.h"
#include "ui/menus/menu_tools.h"

namespace {

int SignOf(float push) { return (push > MenuStick::minDeadRange) - (push < -MenuStick::minDeadRange); }

int HeldDown() { return SignOf(-InputController::MenuDevice().Direction().y); }

}  // namespace

int MenuStick::HeldAcross() { return SignOf(InputController::MenuDevice().Direction().x); }

void MenuStick::Slide(Slider& slider) {
    constexpr float sliderIncrementAmount = 0.01f;
    slider.SetValue(slider.Value() + static_cast<float>(HeldAcross()) * sliderIncrementAmount);
}

int MenuStick::StepDown() { return Latch(HeldDown()); }

int MenuStick::MoveCursor(int& row, int rowCount) {
    const int step = StepDown();
    // Adding rowCount keeps the sum from going negative: up from row 0 of 7 gives 6.
    row = (row + step + rowCount) % rowCount;
    if (step != 0) Menus::PlayMoveSound();
    return step;
}

int MenuStick::Latch(int step) { return step == 0 || std::exchange(DirectionLock, true) ? 0 : step; }

void MenuStick::Update() {
    // Both axes share the lock, so the stick must be neutral on both before another push counts.
    if (HeldAcross() == 0 && HeldDown() == 0) DirectionLock = false;
}
