#pragma once

#include "engine/base/ref.h"

struct Color;
struct IntVec2;
class SceneObject;
struct Vec2;

// Marks places with coloured dots, for use while developing.
class DebugDotCreator {
public:
    static Ref<SceneObject> CreateDot(Vec2 position, Color color);
    // At the centre of a floor's cell.
    static Ref<SceneObject> CreateDot(IntVec2 cell, Color color);
    static Ref<SceneObject> CreateDot(Vec2 position, Color color, float duration);
};
