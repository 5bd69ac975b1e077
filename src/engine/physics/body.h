#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;

// Lets the physics step move its object. The colliders on the object and below it, down to the next Body, are its
// shape: the solid ones stop it, and all of them report their contacts to this object too. A body never turns by itself
// and there is no gravity. Setting the object's position teleports it.
//
//     Body: {drag: 10}    Body: {kind: Kinematic}    Body: {mass: 50, bounce: 1}
class Body : public Component {
public:
    NESTED_ENUM(Kind,
                Dynamic,    // Pushed by forces and by other solids.
                Kinematic,  // Keeps its velocity whatever it meets, and has no drag.
                Static);    // Has no velocity.
    static constexpr bool wakesFirst = true;

    void Bind(Fields& f) override;
    void OnFieldsSet() override;
    void OnEnable() override;
    void OnDisable() override;

    Kind GetKind() const { return kind; }
    void SetKind(Kind value);
    bool IsDynamic() const { return kind == Kind::Dynamic; }
    bool IsKinematic() const { return kind == Kind::Kinematic; }
    bool IsStatic() const { return kind == Kind::Static; }

    float Mass() const { return std::max(mass, leastMass); }
    void SetMass(float value) { mass = value; }
    // A body that is let go slides speed / drag units.
    float Drag() const { return drag; }
    void SetDrag(float value) { drag = value; }
    // The share of speed kept in a collision, from 0 to 1. The greater of the two bodies' counts.
    float Bounce() const { return bounce; }
    void SetBounce(float value) { bounce = value; }

    // Switching the body or its object off zeroes it, and a static body has none.
    Vec2 Velocity() const { return IsStatic() ? Vec2::Zero : velocity; }
    void SetVelocity(Vec2 value);
    // The velocity that the body is about to be given, told before its first step: its colliders, if they come into
    // the physics world's index before then, are filed with room to move that way. It moves nothing, and is forgotten
    // at the next SetVelocity.
    void SetHeading(Vec2 value) { heading = value; }
    // Its velocity, or the heading told while it has none.
    Vec2 Heading() const { return Velocity() != Vec2::Zero ? Velocity() : heading; }
    // Changes the velocity of a dynamic body at once, by impulse / mass.
    void AddImpulse(Vec2 impulse);
    // Pushes a dynamic body for the length of the next step.
    void AddForce(Vec2 push);
    // The next step carries the body there, as far as solids allow, instead of following its velocity, which stays as
    // it is. More than two units in one step is a teleport.
    void MoveTo(Vec2 position);

private:
    friend class Solver;

    static constexpr float leastMass = 0.0001f;

    // Whether the vector is a number, logging it where it is not.
    bool IsNumber(Vec2 value) const;
    bool Accepts(Vec2 value) const { return IsNumber(value) && !IsStatic(); }

    // A body fills two whole cache lines, which the pool gives a slot of 128 bytes, and what the solver's walks and the
    // game's steering read of it lies on the second, apart from the component's own fields: in a slot of 96 bytes,
    // which starts halfway along a line every other time, these lay on two lines in half of the bodies.
    float bounce = 0.0f;  // Read only where it touches a solid.
    std::byte toSecondLine[12]{};
    Kind kind = Kind::Dynamic;
    float mass = 1.0f;
    float drag = 0.0f;
    Vec2 velocity;
    Vec2 force;
    std::optional<Vec2> destination;
    int solverSlot = -1;
    Vec2 heading;
    std::byte toWholeLines[12]{};
};
