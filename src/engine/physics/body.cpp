#include "engine/physics/body.h"

#include "engine/base/log.h"
#include "engine/physics/world/physics_world.h"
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
    if (std::exchange(kind, value) == value) return;
    OnFieldsSet();
    PhysicsWorld::RelinkColliders(Object());
}

void Body::SetVelocity(Vec2 value) {
    if (Accepts(value)) velocity = value;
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

bool Body::Accepts(Vec2 value) const {
    if (std::isfinite(value.x + value.y)) return !IsStatic();
    Log::Error("The body of {} was given a vector that is no number", Object().Path());
    return false;
}
