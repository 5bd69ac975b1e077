#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

class Fields;

// An upright, orthographic view of the world, centred on its object. Viewport positions run from 0 to 1 across the
// camera's part of the screen, screen positions are pixels; both start at the bottom left.
class Camera : public Component, public LiveList<Camera> {
public:
    void Bind(Fields& f) override;
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }
    static constexpr bool wakesFirst = true;

    // The enabled camera that is drawn first, if there is one.
    static Ref<Camera> Main();
    bool DrawsBefore(const Camera& other) const;

    // The part of the world in view.
    Rect View() const;
    // The part that a frame shows: the view moved by the object's draw offset (a shake), with its corner on the world's
    // grid of screen pixels, so that tiles meet without seams.
    Rect DrawnView() const;
    // The part of the screen drawn to, in whole pixels.
    Rect PixelRect() const;
    float Aspect() const;
    // Screen pixels to a unit. It is eased by up to 2% towards a whole number of them for each pixel of the art.
    float PixelsPerUnit() const;

    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 point) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 pixel) const;

    float size = 7.5f;                              // Half the height of the view, in units.
    Rect viewport{0, 0, 1, 1};                      // As shares of the screen.
    LayerMask layerMask = LayerMask::Everything();  // The object layers that it sees.
    int depth = 0;                                  // Cameras are drawn from the lowest to the highest.
    Color clearColor{0, 0, 0, 1};                   // One that is not opaque lets what was drawn before show through.
    float vignette = 0.3f;                          // How much the ambient light falls off towards the corners.
};

// While enabled, blurs all that the opaque camera beside it sees.
class Blur : public Component {
public:
    void Bind(Fields& f) override;

    float radius = 0.25f;  // In units.
};
