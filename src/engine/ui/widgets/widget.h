#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widgets/widget_event.h"

class Fields;
class Image;
class Sprite;

// The base of what can be pressed. It shows its state by swapping the sprite of one image, and by tinting all that is
// on and under its object. Subclasses that override a callback call the base's.
class Widget : public Component, public PressHandler {
public:
    void Bind(Fields& f) override;
    void OnFieldsSet() override { ShowState(); }
    void OnEnable() override { ShowState(); }
    void OnDisable() override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    // A widget that is not interactable is greyed, and swallows presses.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Gives it the hovered look, for menus that are steered by keys or a gamepad.
    bool Highlighted() const { return highlighted; }
    void SetHighlighted(bool value);
    bool IsPressed() const { return pressed; }
    Color Tint() const;

    Ref<Image> image;  // The one on its own object, unless it is given.
    const Sprite* hoverSprite = nullptr;
    const Sprite* pressedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;
    Color hoverTint;
    Color pressedTint{0.8f, 0.8f, 0.8f};
    Color disabledTint{0.55f, 0.55f, 0.6f};

private:
    void ShowState();

    bool interactable = true;
    bool highlighted = false;
    bool pressed = false;
    bool hovered = false;
};

class Button : public Widget {
public:
    void Bind(Fields& f) override;
    void OnPointerClick(const PointerEvent&) override { Click(); }

    // Does what a tap would. Raising `onClick` itself works even when the button is hidden or not interactable.
    void Click();

    WidgetEvent<> onClick;
};

// Gives a template or another component the presses on an object that is no widget, or the finer ones on one that is.
class PointerEvents : public Component, public PressHandler {
public:
    void Bind(Fields& f) override;
    void Update() override;
    void OnDisable() override { pressedAt.reset(); }
    void OnPointerEnter(const PointerEvent&) override { onEnter(); }
    void OnPointerExit(const PointerEvent&) override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

    WidgetEvent<> onEnter, onExit, onDown, onUp, onClick;
    // Once, after `longPressTime` real seconds. No click follows it.
    WidgetEvent<> onLongPress;
    float longPressTime = 0.6f;

private:
    std::optional<float> pressedAt;
    bool wasLongPress = false;
};
