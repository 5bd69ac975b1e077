#pragma once

#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class SceneObject;

// A point of a rectangle as shares of it: (0, 0) is the bottom left, (1, 1) the top right. Templates write two numbers
// or center, left, right, top, bottom, topLeft, topRight, bottomLeft or bottomRight.
struct Align : Vec2 {
    using Vec2::Vec2;
    constexpr Align(Vec2 shares) : Vec2(shares) {}
};
DECLARE_FIELD_TYPE(Align);

// The part of its parent that a rectangle hangs on: a point, or a span that it stretches with. Templates write an
// Align, four numbers, or fill, fillX, fillY, fillTop, fillBottom, fillLeft or fillRight.
struct Anchor {
    Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f};
};
DECLARE_FIELD_TYPE(Anchor);

// Templates write one number, [horizontal, vertical] or [left, top, right, bottom].
struct Margins {
    Rect Shrink(const Rect& area) const {
        return Rect::FromCorners(area.Min() + Vec2(left, bottom), area.Max() - Vec2(right, top));
    }
    Vec2 Total() const { return {left + right, top + bottom}; }

    float left = 0, top = 0, right = 0, bottom = 0;
};
DECLARE_FIELD_TYPE(Margins);

// Gives an interface object a rectangle within its parent's, and keeps the object's position at the rectangle's pivot.
// Moving the object by its pose works too. An object without a Layout has its parent's rectangle.
//
//     Layout: {anchor: topLeft, at: [8, -8], size: [120, 20]}
//     Layout: {anchor: fill, inset: 6}
class Layout : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };
    static constexpr bool wakesFirst = true;

    void Bind(Fields& f) override;
    void OnFieldsSet() override;
    void Awake() override;
    void OnParentChanged() override;

    // The object's Layout; one that fills the parent is added if it has none.
    static Layout& Of(SceneObject& object);
    // Any interface object's rectangle, in its own space.
    static Rect AreaOf(const SceneObject& object);
    // Lays out a tree now. Every canvas does so by itself before it is drawn.
    static void Refresh(SceneObject& object, Inactive inactive = Inactive::Include);

    // From the anchor to the pivot.
    Vec2 At() const;
    void SetAt(Vec2 value);
    // What is added to the anchor's span; for a point anchor, simply the size.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);
    // In templates it follows the anchor unless it is given.
    Vec2 Pivot() const { return pivot.value_or(Align(0.5f, 0.5f)); }
    void SetPivot(Vec2 value);
    const Anchor& GetAnchor() const { return anchor; }
    void SetAnchor(Anchor value);

    // The rectangle around the pivot, and the upright box around it in the world (for a screen canvas, in pixels).
    Rect Area() const { return AreaIn(ParentArea()); }
    Rect WorldArea() const;
    // What the rectangle is in a parent of that size.
    Rect AreaIn(const std::optional<Rect>& parentArea) const;
    // Where the anchor puts the pivot in a parent of that rectangle, before `At` moves it.
    Vec2 AnchorPoint(const Rect& parentArea) const;
    // Gives the rectangle exactly this size, whatever the anchor.
    void Resize(Vec2 exact);
    // From the anchor's lowest corner to the rectangle's, and likewise the highest.
    Vec2 OffsetMin() const { return At() - size * Pivot(); }
    Vec2 OffsetMax() const { return OffsetMin() + size; }
    void SetOffsets(Vec2 min, Vec2 max);
    // Anchors one axis to an edge of the parent, `distance` inside it and `length` long.
    void PinToEdge(Edge edge, float distance, float length);

private:
    static void RefreshIn(SceneObject& object, const std::optional<Rect>& parentArea, Inactive inactive);
    std::optional<Rect> ParentArea() const;
    bool WasMovedByPose() const;
    void Place(const std::optional<Rect>& parentArea);

    Anchor anchor;
    std::optional<Align> pivot;
    Vec2 at;
    Vec2 size;
    Margins inset;
    bool sizeIsFinal = false;
    // Where this last put the object. Any other position was set from outside.
    Vec2 placedAt;
};

// The base of components that size their object or arrange its children whenever the canvas is laid out.
class LayoutRule : public Component {
public:
    virtual void Apply() = 0;
};
