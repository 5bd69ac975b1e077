#pragma once

#include <functional>
#include <optional>

#include "engine/render/draw_list.h"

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

// Visits the enabled graphics that a canvas draws, from back to front.
void WalkCanvas(const Canvas& canvas, const std::function<void(Graphic&, const GraphicContext&)>& visit);
