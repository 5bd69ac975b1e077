#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/base/vector.h"

class Layout;
class SceneObject;

// The rectangles of the objects of one interface tree, each worked out once from its parent's, for questions asked one
// after another while nothing is laid out, moved or changed between: Layout::WorldArea works out the rectangle of every
// object above again at each question. Make one for each such run of questions.
class LayoutAreas {
public:
    LayoutAreas();
    ~LayoutAreas();
    LayoutAreas(const LayoutAreas&) = delete;
    LayoutAreas& operator=(const LayoutAreas&) = delete;

    // The same as `layout.WorldArea()`.
    Rect WorldArea(const Layout& layout);
    // The same as `Layout::AreaOf(object)`.
    Rect AreaOf(const SceneObject& object) { return Of(&object).value_or(Rect()); }
    // The rectangle that a canvas draws the object's graphic in, as its upright box in the world: its own layout's or,
    // where it has none, its parent's.
    Rect WorldAreaOf(const SceneObject& object);

private:
    Rect Area(const Layout& layout);
    // What Layout::AreaOf gives, or none outside any canvas or layout.
    std::optional<Rect> Of(const SceneObject* object);

    std::vector<std::pair<const SceneObject*, std::optional<Rect>>> kept;
};
