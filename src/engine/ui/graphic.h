#pragma once

#include "engine/base/color.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

class DrawList;
class Fields;
struct FlatPose;
struct Rect;

// The base of what a canvas draws: one to an object, in the object's rectangle.
class Graphic : public Component {
public:
    Graphic();
    void Bind(Fields& f) override;

    Layout& GetLayout() const { return Layout::Of(Object()); }
    // This graphic's own copy, to read and to change.
    Material& GetMaterial() { return material; }
    // Replaces the copy and all its values; null gives the plain unlit material.
    void SetMaterial(const Material* shared);

    // A second colour that multiplies `color` and can move by itself, in game time or in real time.
    Color FadeColor() const;
    void SetFadeColor(Color value) { CrossFadeColor(value, 0); }
    float FadeAlpha() const { return FadeColor().a; }
    void SetFadeAlpha(float alpha) { CrossFadeAlpha(alpha, 0); }
    void CrossFadeColor(Color target, float duration, bool realTime = false);
    void CrossFadeAlpha(float alpha, float duration, bool realTime = false);

    // Adds quads for `area`, which `pose` takes to the world.
    virtual void Draw(DrawList& list, const FlatPose& pose, const Rect& area, Color tint) = 0;

    Color color;
    Color outlineColor = Color::Clear;
    // Whether ray casts find it.
    bool hitTest = true;
    // Stops pointers although it belongs to no widget, as a panel or a dimmed backdrop should.
    bool blocks = false;

protected:
    Material material;

private:
    struct Fade {
        Color from, to;
        float start = 0, duration = 0;
        bool realTime = false;
    } fade;
};
