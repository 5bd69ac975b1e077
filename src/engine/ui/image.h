#pragma once

#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

struct Color;
class DrawList;
class Fields;
struct FlatPose;
class Sprite;

// Shows a sprite in its rectangle, a texel to a unit at native size. A sprite with a border is sliced: its corners keep
// their size. With no sprite it shows nothing, unless it is `solid`. A Layout given no size takes the sprite's.
class Image : public Graphic {
public:
    // The side that a partly filled image grows towards, or the way round from the top.
    NESTED_ENUM(Fill, right, left, up, down, clockwise, counterClockwise);
    static constexpr bool wakesFirst = true;

    void Bind(Fields& f) override;
    void Awake() override;
    void Draw(DrawList& list, const FlatPose& pose, const Rect& area, Color tint) override;

    // The share that shows, 0 to 1.
    float FillAmount() const { return Math::Clamp01(fillAmount); }
    void SetFillAmount(float amount) { fillAmount = amount > 0 ? amount : 0; }
    Vec2 NativeSize() const;
    void SetNativeSize();

    const Sprite* sprite = nullptr;
    // Shown in place of `sprite` while a widget is hovered, pressed or disabled.
    const Sprite* stateSprite = nullptr;
    Fill fill = Fill::right;
    bool solid = false;
    bool keepAspect = false;  // The sprite is centred in the rectangle and keeps its proportions.
    bool tiled = false;       // The sprite, or its middle and edges, repeat instead of stretching.

private:
    Rect FilledPart(const Rect& area) const;
    Material Shading() const;

    float fillAmount = 1;
};
