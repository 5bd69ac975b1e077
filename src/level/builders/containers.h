#pragma once

#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"

// The parent's child of that name, or else a new one at the parent's origin, which is that of its grid.
inline SceneObject& ContainerIn(SceneObject& parent, const std::string& name) {
    const Ref<SceneObject> existing = parent.Find(name);
    return existing ? *existing : *SceneObject::Create(name, &parent);
}
