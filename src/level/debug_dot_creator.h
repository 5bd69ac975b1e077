#pragma once

#include "core/grid_types.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

// Marks places with coloured dots, for use while developing.
class DebugDotCreator {
public:
    static Ref<SceneObject> CreateDot(Vec2 position, Color color);
    // At the centre of a floor's cell.
    static Ref<SceneObject> CreateDot(IntVec2 cell, Color color);
    static Ref<SceneObject> CreateDot(Vec2 position, Color color, float duration);
};
