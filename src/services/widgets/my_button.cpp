/*
 * Adds timing to the base button. A press stores its moment in pressedAt, Update makes it a long
 * press, and releasing or leaving the button clears it.
 */
#include "services/widgets/my_button.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"  // IWYU pragma: keep (a Ref to an object is copied)
#include "engine/ui/pointer_events.h"
#include "engine/ui/widgets/widget.h"

REGISTER_COMPONENT(MyButton);

void MyButton::Bind(Fields& f) {
    Button::Bind(f);
    f("onPointerDown", OnPointerDownEvent)("onPointerUp", OnPointerUpEvent);
    f("onDoubleClick", OnDoubleClick)("onLongPress", OnLongPress)("longPressTime", my_longPressTime);
}

void MyButton::Update() {
    if (!pressedAt || Time::Now() <= *pressedAt + my_longPressTime) return;
    // Cleared so that one press gives one long press. Pressed at 10.0 with a time of 0.6, it fires
    // in the first update after 10.6.
    pressedAt.reset();
    wasLongPress = true;
    OnLongPress();
}

void MyButton::OnPointerDown(const PointerEvent& event) {
    Button::OnPointerDown(event);
    pressedAt = Time::Now();
    wasLongPress = false;
    OnPointerDownEvent();
}

void MyButton::OnPointerUp(const PointerEvent& event) {
    Button::OnPointerUp(event);
    pressedAt.reset();
    OnPointerUpEvent();
}

void MyButton::OnPointerExit(const PointerEvent& event) {
    Button::OnPointerExit(event);
    pressedAt.reset();
}

void MyButton::OnPointerClick(const PointerEvent& event) {
    if (wasLongPress) return;
    // A double click runs onClick for its first click and OnDoubleClick for its second; a third
    // runs neither.
    if (event.clickCount == 1) onClick();
    if (event.clickCount == 2) OnDoubleClick();
}
