#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/data.h"
#include "engine/scene/object_pool.h"

class Component;
struct FieldCopier;
struct FieldReader;
class SceneObject;

// Makes object trees that are not in the world yet. Internal to the scene module.
class ObjectBuilder {
public:
    // The tree is a template. Whatever is wrong in the data is passed over and added to `problems`.
    static std::unique_ptr<SceneObject> Build(const Data& tree, std::vector<std::string>& problems);
    static std::unique_ptr<SceneObject> Copy(const SceneObject& original);
    // Drops what copies of a template kept of it, as it goes.
    static void ForgetPlanOf(const SceneObject& original);
    // Hands over the children of a tree that is not in the world.
    static std::vector<SceneObject*, ObjectPool::Allocator<SceneObject*>> TakeChildren(SceneObject& object);

private:
    using ComponentValues = std::vector<std::pair<Component*, const Data*>>;
    using ComponentCopies = std::vector<std::pair<Component*, Component*>>;

    static SceneObject* BuildObject(const Data& node, SceneObject* parent, ComponentValues& values,
                                    FieldReader& reader);
    static SceneObject* CopyObject(const SceneObject& original, SceneObject* parent, ComponentCopies& components,
                                   FieldCopier& copier);
    static SceneObject* NewObject(std::string name, SceneObject* parent);
    struct CopyPlan;
    struct CopyLists;
    static std::unordered_map<int, CopyPlan>& Plans();
    // Worked out again once the original's components or objects have changed.
    static const CopyPlan& PlanOf(const SceneObject& original);
    static void PlanObject(const SceneObject& object, CopyPlan& plan);
};
