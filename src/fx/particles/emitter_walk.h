#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class ParticleSystem;

// Each emitter at or below the object, in the order in which a search lists them, with no list made: for what only
// sets their fields, as a crowd's clouds and debris do in every frame, and neither adds nor takes away components or
// objects meanwhile.
template <class Action>
void ForEachEmitterIn(const SceneObject& object, Inactive inactive, const Action& action) {
    for (Component* component : object.AllComponents()) {
        if (ParticleSystem* emitter = SceneObject::Cast<ParticleSystem>(component)) action(*emitter);
    }
    for (const SceneObject* child : object.ChildList()) {
        if (child->IsActiveSelf() || inactive == Inactive::Include) ForEachEmitterIn(*child, inactive, action);
    }
}
