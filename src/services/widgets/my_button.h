#pragma once

#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"

class Fields;
struct PointerEvent;

// A button that also tells of presses and releases, of a long press and of a double click.
class MyButton : public Button {
public:
    void Bind(Fields& f) override;
    void Update() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    WidgetEvent<> OnPointerDownEvent, OnPointerUpEvent, OnDoubleClick;
    // No click follows it.
    WidgetEvent<> OnLongPress;
    float my_longPressTime = 0.6f;  // of game time

private:
    std::optional<float> pressedAt;
    bool wasLongPress = false;
};
