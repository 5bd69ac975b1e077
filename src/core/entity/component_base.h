#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Body;
class Entity;
class FSM;
class SceneObject;

// A component that may belong to an entity on its own object or on the parent. It finds out in Start, and until then
// knows of no entity, machine or body.
class ComponentBase : public Component {
public:
    void Start() override;

    // The entity's state machine, if there is one.
    Ref<FSM> ParentFSM() const;

    Ref<Entity> entityScript;
    Ref<Body> rigidbody2D;  // The entity's or, without one, this object's.
    // Whoever launched this attack, and so is never struck by it.
    Ref<SceneObject> parentObject;
};
