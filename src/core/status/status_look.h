#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Entity;
class SceneObject;

// The look of a status. It sits on an entity's hurt box, or follows another object, and ends when that is gone; so set
// one of the two in the frame in which it is made. The looks themselves are the game's (fx/status/status_visuals.h).
class BaseEffect : public Component {
public:
    void LateUpdate() override;
    virtual void Disable() { DestroyObject(); }

    Ref<Entity> entity;
    Ref<SceneObject> followTrans;
    Vec2 followOffset;
};
