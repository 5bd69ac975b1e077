#pragma once

#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"

struct Vec2;

// Destroys the direct children, except those with the excluded name.
void DestroyChildren(SceneObject& object, bool destroyImmediate = false, std::string_view excludeGameObjName = {});
// The direct children of that name.
std::vector<Ref<SceneObject>> FindChildrenWithName(const SceneObject& object, std::string_view name);
// Depth first, a parent before its descendants.
std::vector<Ref<SceneObject>> FindChildrenWithTag(const SceneObject& object, std::string_view tag,
                                                  bool recursive = true);
// The path from below the root, as Find takes it: "Arm/Bow" for Archer/Arm/Bow.
std::string GetPath(const SceneObject& object);
// Swings the object round the pivot until it lies towards the target, turning it by the same angle.
void RotateAroundTowardTarget(SceneObject& object, Vec2 pivot, Vec2 target);

// The component T on the object or, failing that, on its parent.
template <class T>
Ref<T> GetOnSelfOrParent(const SceneObject& object) {
    if (const Ref<T> own = object.Get<T>()) return own;
    const Ref<SceneObject> parent = object.Parent();
    return parent ? parent->Get<T>() : nullptr;
}
