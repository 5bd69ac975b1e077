/*
 * Keeps a list of the bodies being pulled: touching the trigger adds a body, each physics step
 * turns its velocity towards the centre, and LateUpdate drops it once it is gone or too far away.
 */
#include "core/motion/gravity_effector.h"

#include "core/util/collections.h"
#include "core/world_hooks.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(GravityEffector);

// Without the hook nothing can be pulled.
static bool CanBePulled(const Body& body) { return WorldHooks::canBePulled && WorldHooks::canBePulled(body); }

void GravityEffector::Bind(Fields& f) { f("pullForce", pullForce)("maxForce", maxForce)("escapeRadius", escapeRadius); }

void GravityEffector::Awake() {
    collider = GetInChildren<Collider>();
    if (!collider) collider = GetInParents<Collider>();
}

void GravityEffector::OnTriggerEnter(Collider& other) {
    const Ref<Body> body = other.GetInParents<Body>();
    if (body && !Contains(ignoreList, &body->Object()) && CanBePulled(*body)) AddUnique(rbList, body);
}

void GravityEffector::FixedUpdate() {
    for (const Ref<Body>& body : rbList) {
        // A body may vanish before LateUpdate clears its entry, so each one is checked here.
        if (!body || body->IsStatic()) continue;
        const Vec2 pull = (Position() - body->Position()).Normalized() * pullForce;
        // The cap covers the whole velocity, not just the pull. By default, a body pulled from
        // rest along one line gains 10 a step and is held at 99 from the tenth.
        body->SetVelocity((body->Velocity() + pull).ClampedLength(maxForce));
    }
}

void GravityEffector::LateUpdate() {
    std::erase_if(
        rbList, [&](const Ref<Body>& body) { return !body || Distance(body->Position(), Position()) > escapeRadius; });
}
