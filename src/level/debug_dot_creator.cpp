/*
 * Places coloured marker dots in the scene, at a point or at a cell's centre, and gathers them
 * under one shared container that is made when first needed.
 */
#include "level/debug_dot_creator.h"

#include "core/grid_types.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "level/grid/grid.h"

Ref<SceneObject> DebugDotCreator::CreateDot(Vec2 position, Color color) {
    static Ref<SceneObject> container;
    if (!container) container = SceneObject::Create("DebugDotContainer");
    const Ref<SceneObject> dot = Instantiate("DebugDot", {.position = position, .parent = container});
    dot->Get<SpriteRenderer>()->color = color;
    return dot;
}

Ref<SceneObject> DebugDotCreator::CreateDot(IntVec2 cell, Color color) { return CreateDot(CellCenter(cell), color); }

Ref<SceneObject> DebugDotCreator::CreateDot(Vec2 position, Color color, float duration) {
    const Ref<SceneObject> dot = CreateDot(position, color);
    // The dot is returned with its destruction already set, so a caller must not count on it
    // beyond `duration`.
    dot->Destroy(duration);
    return dot;
}
