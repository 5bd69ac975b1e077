#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Canvas;
class Graphic;
class SceneObject;
class Widget;

// What a pointer is doing to the interface. Positions are screen pixels.
struct PointerEvent {
    // The pointer in an interface object's own space, and in the world of its canvas.
    Vec2 LocalPosition(const SceneObject& object) const;
    Vec2 WorldPosition(const SceneObject& object) const;

    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    // The object of the graphic under the pointer, now and at the press.
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressed;
    int clickCount = 0;  // 2 for the second press of a double click, and so on.
    float wheel = 0;
};

// A component that also derives from this hears of presses on its object's graphic and on those under it, unless an
// object further down hears of them first. Enter and exit reach all the objects above a graphic.
class PressHandler {
public:
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    // Wherever the pointer is by then, or as soon as the press turns into another object's drag.
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    ~PressHandler() = default;
};

// Likewise for drags and the mouse wheel, which find their object apart from presses: a list of buttons can scroll.
class DragHandler {
public:
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // False passes the turn on to the objects above.
    virtual bool OnWheel(const PointerEvent&) { return false; }

protected:
    ~DragHandler() = default;
};

// Sends the pointers' doings to the interface at the start of every frame, and answers what lies where.
class Interface {
public:
    // Every graphic under a screen position, front to back: of all canvases, or of one and those inside it.
    static std::vector<Ref<Graphic>> RayCast(Vec2 position, const Canvas* within = nullptr);
    // The graphic that a press there would land on: the foremost that blocks or has a handler on or above its object.
    static Ref<Graphic> GraphicAt(Vec2 position);
    // The object whose handlers would get a tap there.
    static Ref<SceneObject> PressTargetAt(Vec2 position);
    // The object whose handlers get the taps on this one: itself or one above it.
    static Ref<SceneObject> PressTargetOf(SceneObject& object);
    // The middle of an interface object's rectangle on the screen.
    static Vec2 ScreenCenterOf(const SceneObject& object);

    // The widget that was pressed last; none after a press elsewhere.
    static Ref<Widget> Selected();
    static void Select(Widget* widget);
    // While off, no pointer reaches the interface.
    static bool Enabled();
    static void SetEnabled(bool value);
};
