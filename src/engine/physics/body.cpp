#include "engine/physics/body.h"

#include "engine/base/log.h"
#include "engine/base/vector.h"
#include "engine/physics/world/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Body);

static_assert(sizeof(Body) == 128, "a body fills two whole lines");

void Body::Bind(Fields& f) { f("kind", kind)("mass", mass)("drag", drag)("bounce", bounce)("velocity", velocity); }

void Body::OnFieldsSet() {
    if (IsStatic()) velocity = Vec2::Zero;
    PhysicsWorld::Get().Unsettle(*this);
}

void Body::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Body::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
    velocity = force = heading = Vec2::Zero;
    destination.reset();
}

void Body::SetKind(Kind value) {
    const Kind was = std::exchange(kind, value);
    if (was == value) return;
    if (was == Kind::Static) velocity = Vec2::Zero;
    OnFieldsSet();
    PhysicsWorld::RelinkColliders(Object());
}

// Writes to the body and reads nothing of it: a crowd of shots sets its velocities at every step, each body's line
// cold, and a read of its kind waited for memory where the writes do not. What it leaves in a static body is never
// used: Velocity gives none, the solver copies no velocity into a static twin and zeroes the body's at its next step,
// and SetKind drops it as the body stops being static.
void Body::SetVelocity(Vec2 value) {
    if (IsNumber(value)) velocity = value;
    heading = Vec2::Zero;
}

void Body::AddImpulse(Vec2 impulse) {
    if (IsDynamic() && Accepts(impulse)) velocity += impulse / Mass();
}

void Body::AddForce(Vec2 push) {
    if (IsDynamic() && Accepts(push)) force += push;
}

void Body::MoveTo(Vec2 position) {
    if (!Accepts(position)) return;
    destination = position;
    PhysicsWorld::Get().Unsettle(*this);
}

bool Body::IsNumber(Vec2 value) const {
    if (std::isfinite(value.x + value.y)) return true;
    Log::Error("The body of {} was given a vector that is no number", Object().Path());
    return false;
}
