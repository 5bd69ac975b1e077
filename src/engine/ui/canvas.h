#pragma once

#include <optional>
#include <span>

#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

class Camera;
class DrawList;
class Fields;
struct FlatPose;
class SceneObject;

// Draws the graphics of its object and all under it, parents first and siblings in order. Disabling it hides them and
// takes them out of the pointer's reach.
//
// On the screen, a canvas is at least `referenceSize` units (upright, `uprightWidth` by `referenceSize.x`) and is
// scaled so that a unit is a whole number of pixels where it can be; the world positions of its objects are screen
// pixels. In the world, its Layout gives its size. A canvas inside another is only a switch, unless its sorting order
// is not 0: then it is drawn in that order.
class Canvas : public Renderer {
public:
    NESTED_ENUM(Space, screen, world);
    static constexpr bool wakesFirst = true;
    static constexpr Vec2 referenceSize{426, 240};
    // The least width of a screen canvas on a screen taller than wide, which is at least `referenceSize.x` tall.
    static constexpr float uprightWidth = referenceSize.y * 4 / 3;

    Canvas();
    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    // Screen pixels to a unit of a screen canvas.
    static float ScreenScale();
    // Screen pixels to a unit of this one, if it is a root on the screen: less than the others' where it shows whole
    // only so.
    float Scale() const;
    // The enabled canvases, oldest first.
    static std::span<Canvas* const> All();

    const Canvas& Root() const;
    bool IsRoot() const { return &Root() == this; }
    bool IsOnScreen() const { return Root().space == Space::screen; }
    // Whether it draws its tree itself, with every canvas around it enabled.
    bool DrawsItself() const;
    // Conversions between screen pixels and the world that this canvas's objects are in.
    Vec2 ScreenToWorld(Vec2 pixel) const;
    Vec2 WorldToScreen(Vec2 point) const;

    // The rectangle of a root canvas without a Layout.
    Rect DefaultArea() const;
    void FitToScreen();

    Surface DrawsOn() const override {
        return IsOnScreen() || Root().overInterface ? Surface::Screen : Surface::FineWorld;
    }
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    Space space = Space::screen;
    Ref<Camera> camera;  // Through which pointers reach a world canvas; the main one unless it is given.
    // A world canvas that is drawn over the screen's canvases and what every camera shows, at the place where its
    // camera shows it: a card that must read whole over the interface, as a store stand's does.
    bool overInterface = false;
    // The size that a screen canvas's content takes on a screen held upright, where the least size is narrower than
    // across; wider than that, the canvas is scaled down, by the same rule, as far as shows it whole.
    Vec2 upright;

private:
    const Camera* PointerCamera() const;
    // For a world canvas drawn over the interface, what takes the world to the screen's pixels as its camera shows
    // them; none while there is no such camera.
    std::optional<FlatPose> ScreenPose() const;

    bool fitted = false;
    // Root() as last worked out, and the topmost object above then with its stamp. A canvas that comes or goes above
    // this one, or a move of any object between, gives that object a new stamp; a parent given to it shows at once.
    mutable const Canvas* knownRoot = nullptr;
    mutable Ref<SceneObject> knownTop;
    mutable uint64_t knownTopStamp = 0;
};

// Hides whatever of its descendants lies outside its rectangle, from the eye and from the pointer.
class Mask : public Component {};

// Tints and fades its object's graphics and all under it.
class GraphicGroup : public Component {
public:
    void Bind(Fields& f) override;

    float alpha = 1;
    Color tint;
    bool hitTest = true;  // Off, pointers pass through the whole group.
};
