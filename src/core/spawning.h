#pragma once

#include <string_view>
#include <type_traits>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/placement.h"  // IWYU pragma: keep (MakeCopy builds a Placement)
#include "engine/scene/scene_object.h"

class Template;

// Making objects from templates.
namespace Spawning {

Ref<SceneObject> Spawn(const Template* source, const Placement& placement);
Ref<SceneObject> Spawn(std::string_view path, const Placement& placement);

// A new copy of a template, and its component T (empty if it has none). The source is a Template*, a path or a
// short id; a missing one throws. Position and rotation are in the world, whatever the parent.
//
//     const auto burst = Spawning::MakeCopy<FireBurst>("Effects/FireBurst", nullptr, Position());
template <class T = SceneObject, class Source>
Ref<T> MakeCopy(const Source& source, SceneObject* parent = nullptr, Vec2 position = {}, Quat rotation = {}) {
    const Ref<SceneObject> object = Spawn(source, {position, rotation, parent});
    if constexpr (std::is_same_v<T, SceneObject>) {
        return object;
    } else {
        return object ? object->template Get<T>() : nullptr;
    }
}
// The parent's child of that name, or else a new empty object at the world's origin.
Ref<SceneObject> FindOrCreateSceneObject(std::string_view name, SceneObject* parent = nullptr);
// Keeps dropped items out of a circle; with a name, the collider goes on a new child.
void AddItemRepeller(SceneObject& target, float radius = 1, std::string_view childName = {});

}  // namespace Spawning
