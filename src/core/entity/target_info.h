#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"

class Entity;
class SceneObject;

using ObjectList = std::vector<Ref<SceneObject>>;

// A target that a search has found, and where it was at that moment. An empty one is false.
struct TargetInfo {
    explicit operator bool() const { return gameObject.InstanceId() != 0; }

    float distance = 0;
    Vec2 position;
    Vec2 hurtBoxPosition;
    Ref<Entity> entity;                 // On the object or its parent, if either has one.
    Ref<SceneObject> hurtBoxTransform;  // The entity's hurt box, or else the object.
    Ref<SceneObject> gameObject;
};

// Narrows a search for targets: {.excludeTarget = lastHit, .requireLOS = true, .LOSLayerMask = walls}.
struct TargetFilter {
    bool playerTagOnly = false;
    const ObjectList* excludeList = nullptr;
    const SceneObject* excludeTarget = nullptr;
    // Nothing on these layers may lie between the searcher and the target.
    bool requireLOS = false;
    LayerMask LOSLayerMask;
};
