/*
 * Ties a component to its entity's body and state machine.
 */
#include "core/entity/component_base.h"

#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "engine/base/ref.h"
#include "engine/physics/body.h"

void ComponentBase::Start() {
    entityScript = Entity::GetEntityFromObject(&Object());
    // If the entity has no body this stays null, even when this object has one.
    rigidbody2D = entityScript ? entityScript->rigidbody2D : Get<Body>();
}

Ref<FSM> ComponentBase::ParentFSM() const { return entityScript ? entityScript->fsm.get() : nullptr; }
