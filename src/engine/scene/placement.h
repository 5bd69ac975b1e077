#pragma once

#include <optional>

#include "engine/base/vector.h"

class SceneObject;

// Where a new object goes. A position or rotation is in the world; what is left out stays as the original has it,
// relative to the parent.
struct Placement {
    std::optional<Vec2> position;
    std::optional<Quat> rotation;
    SceneObject* parent = nullptr;
};
