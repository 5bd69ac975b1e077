/*
 * Clears and searches an object's children, gives its path in the tree and swings it about a
 * point; the functions share no state.
 */
#include "core/util/object_tools.h"

#include "core/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

void DestroyChildren(SceneObject& object, bool destroyImmediate, std::string_view excludeGameObjName) {
    for (const Ref<SceneObject>& child : object.Children()) {
        // The reference is empty if destroying an earlier child took this one with it.
        if (!child || (!excludeGameObjName.empty() && child->Name() == excludeGameObjName)) continue;
        destroyImmediate ? child->DestroyNow() : child->Destroy();
    }
}

std::vector<Ref<SceneObject>> FindChildrenWithName(const SceneObject& object, std::string_view name) {
    std::vector<Ref<SceneObject>> children = object.Children();
    std::erase_if(children, [&](const Ref<SceneObject>& child) { return child->Name() != name; });
    return children;
}

std::vector<Ref<SceneObject>> FindChildrenWithTag(const SceneObject& object, std::string_view tag, bool recursive) {
    std::vector<Ref<SceneObject>> found;
    for (SceneObject* child : object.ChildList()) {
        if (child->Tag() == tag) found.emplace_back(child);
        if (!recursive) continue;
        // The child's whole subtree goes in before its next sibling.
        const std::vector<Ref<SceneObject>> deeper = FindChildrenWithTag(*child, tag);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

std::string GetPath(const SceneObject& object) {
    // Archer/Arm/Bow loses the 6 letters of Archer and the slash. A root's path has nothing after
    // its name, so substr would throw there.
    return object.Parent() ? object.Path().substr(object.Root().Name().size() + 1) : "";
}

void RotateAroundTowardTarget(SceneObject& object, Vec2 pivot, Vec2 target) {
    // Taken before the move, as both steps below need the angle from the old position.
    const float angle = Geometry::Vector2AngleWithPivot(target, pivot, object.Position());
    object.SetPosition(Geometry::PointFromRotation(pivot, object.Position(), angle));
    object.SetRotation(Quat::FromAngle(angle) * object.Rotation());
}
