#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;
class SceneObject;

// Keeps its object at an offset from another, or from the camera.
class FollowTransform : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void LateUpdate() override;

    Ref<SceneObject> followTransform;
    Vec2 followOffset;
    bool followCamera = false;
    // Stays put while the place to be lies below the first of `minMaxYPos` or above the second.
    bool useMinMaxYPos = false;
    Vec2 minMaxYPos;
};
