/*
 * Tracks the state of what can be pressed and turns pointer calls into events. The setters and
 * pointer callbacks of Widget end in ShowState, which picks the sprite, while Tint works out the
 * colour when asked. PointerEvents notes when a press began, and its Update tells a long press
 * from a click.
 */
#include "engine/ui/widgets/widget.h"

#include "engine/base/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"

REGISTER_COMPONENT(Button);
REGISTER_COMPONENT(PointerEvents);

void Widget::Bind(Fields& f) {
    f("interactable", interactable)("highlighted", highlighted)("image", image);
    f("hoverSprite", hoverSprite)("pressedSprite", pressedSprite)("disabledSprite", disabledSprite);
    f("hoverTint", hoverTint)("pressedTint", pressedTint)("disabledTint", disabledTint);
}

void Widget::OnDisable() {
    // Without this, a widget disabled during a press would still look pressed when enabled again.
    // The highlight stays as it was set.
    pressed = hovered = false;
    ShowState();
}

void Widget::OnPointerEnter(const PointerEvent&) {
    hovered = true;
    ShowState();
}

void Widget::OnPointerExit(const PointerEvent&) {
    hovered = false;
    ShowState();
}

void Widget::OnPointerDown(const PointerEvent&) {
    pressed = true;
    ShowState();
}

void Widget::OnPointerUp(const PointerEvent&) {
    pressed = false;
    ShowState();
}

void Widget::SetInteractable(bool value) {
    interactable = value;
    ShowState();
}

void Widget::SetHighlighted(bool value) {
    highlighted = value;
    ShowState();
}

Color Widget::Tint() const {
    if (!Enabled()) return Color::White;
    if (!interactable) return disabledTint;
    return pressed ? pressedTint : hovered || highlighted ? hoverTint : Color::White;
}

void Widget::ShowState() {
    if (!image) image = Get<Image>();
    if (!image) return;
    const Sprite* resting = hovered || highlighted ? hoverSprite : nullptr;
    // Disabled beats pressed, and pressed beats hovered. Without a pressedSprite a pressed widget
    // keeps its resting look, but a missing disabledSprite is passed on as null.
    image->stateSprite = !interactable ? disabledSprite : pressed && pressedSprite ? pressedSprite : resting;
}

void Button::Bind(Fields& f) {
    Widget::Bind(f);
    f("onClick", onClick);
}

void Button::Click() {
    if (Interactable() && IsActiveAndEnabled()) onClick();
}

void PointerEvents::Bind(Fields& f) {
    f("onEnter", onEnter)("onExit", onExit)("onDown", onDown)("onUp", onUp)("onClick", onClick);
    f("onLongPress", onLongPress)("longPressTime", longPressTime);
}

void PointerEvents::Update() {
    // With nothing bound to onLongPress, a long hold still ends in a click. Otherwise, at the
    // default 0.6, a press at 10 s fires in the first update from 10.6 s on.
    if (!pressedAt || Time::Real() - *pressedAt < longPressTime || !onLongPress.IsBound()) return;
    pressedAt.reset();
    wasLongPress = true;
    onLongPress();
}

void PointerEvents::OnPointerExit(const PointerEvent&) {
    pressedAt.reset();
    onExit();
}

void PointerEvents::OnPointerDown(const PointerEvent&) {
    pressedAt = Time::Real();
    wasLongPress = false;
    onDown();
}

void PointerEvents::OnPointerUp(const PointerEvent&) {
    // wasLongPress is kept, because the click handler has yet to read it.
    pressedAt.reset();
    onUp();
}

void PointerEvents::OnPointerClick(const PointerEvent&) {
    if (!wasLongPress) onClick();
}
