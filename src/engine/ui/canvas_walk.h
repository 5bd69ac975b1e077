#pragma once

#include <concepts>
#include <optional>
#include <type_traits>

#include "engine/base/color.h"
#include "engine/base/vector.h"

// Internal to the interface module.

class Canvas;
class Graphic;
class GraphicGroup;
class Layout;
class LayoutRule;
class Mask;
class SceneObject;
class Widget;

// The interface components of one object.
struct CanvasParts {
    explicit CanvasParts(const SceneObject& object);

    Layout* layout = nullptr;
    Graphic* graphic = nullptr;
    Widget* widget = nullptr;
    LayoutRule* rule = nullptr;
    Canvas* canvas = nullptr;
    Mask* mask = nullptr;
    GraphicGroup* group = nullptr;

private:
    CanvasParts() = default;
    void Find(const SceneObject& object);
};

// What a graphic gets from its own object and those above it.
struct GraphicContext {
    Rect area;
    Color tint;
    std::optional<Rect> clip;  // In the world.
    bool hitTest = true;
};

// What a walk calls for each graphic: a callable that the caller keeps for the walk's length. The canvases are walked
// in every frame, and a std::function made for each walk would take a block from the heap.
class GraphicVisit {
public:
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, GraphicVisit> &&
                 std::invocable<F&, Graphic&, const GraphicContext&>)
    GraphicVisit(F&& visit)
        : target(&visit), call([](void* f, Graphic& graphic, const GraphicContext& context) {
              (*static_cast<std::remove_reference_t<F>*>(f))(graphic, context);
          }) {}

    void operator()(Graphic& graphic, const GraphicContext& context) const { call(target, graphic, context); }

private:
    void* target;
    void (*call)(void*, Graphic&, const GraphicContext&);
};

// Visits the enabled graphics that a canvas draws, from back to front.
void WalkCanvas(const Canvas& canvas, GraphicVisit visit);
