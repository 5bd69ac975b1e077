/*
 * Turns walking, dashing and orbiting into velocities, impulses or direct placement of one body.
 * Walks run through moveVector and MoveToMoveVector, dashes through dashVector and KeepDashing,
 * and orbits through an angle and the offset derived from it. The moves hold state between calls,
 * such as the dash timer and the orbit angle, so the owner must keep calling until a move reports
 * its end, or call EndMovement to break it off.
 */
#include "core/motion/movement.h"

#include "core/geometry.h"
#include "core/stats/var_stat.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Movement);

namespace {

constexpr float circlePi = 2 * Math::Pi;

// The sine is negated because the angle runs clockwise while y points up: a quarter turn gives (0,
// -1).
Vec2 OrbitOffset(float angle) { return {std::cos(angle), -std::sin(angle)}; }

}  // namespace

void Movement::Bind(Fields& f) {
    f("moveSpeedStat", moveSpeedStat)("dashSpeedStat", dashSpeedStat)("dashDurationStat", dashDurationStat);
    f("snapDistance", snapDistance)("orbit", orbit)("orbitClockwise", orbitClockwise)("orbitSpeed", orbitSpeed)(
        "orbitRadius", orbitRadius);
}

void Movement::Awake() { dashTimer = dashDurationStat.CurrentValue(); }

// Owners often move it in the frame that it is made, before Start has looked the body up.
Body& Movement::OwnBody() {
    if (!rigidbody2D) rigidbody2D = Get<Body>();
    return *rigidbody2D;
}

void Movement::MoveOnInput(Vec2 stick, bool useAddForce) {
    moveVector = stick;
    // An idle stick leaves the body's velocity alone. A stick whose directions are all barred goes
    // on instead, and stops the body through UpdateZeroedVelocity.
    if (moveVector == Vec2::Zero) return;
    PreventMovementInDirection();
    MoveToMoveVector(0, useAddForce);
}

void Movement::MoveToMoveVector(float speed, bool useAddForce) {
    const Vec2 velocity = moveVector * SpeedOr(speed);
    useAddForce ? OwnBody().AddImpulse(Object().Rotation() * velocity) : OwnBody().SetVelocity(velocity);
    // An impulse only adds to the velocity, so without this an old drift would remain on an axis
    // that the vector does not use.
    UpdateZeroedVelocity(moveVector);
}

bool Movement::MoveToTarget(Vec2 target, float boundRadius, float speed, bool dryRun, bool endMovementOnFinish) {
    moveVector = (target - Position()).Normalized();
    calcDistance = Distance(target, Position());
    if (boundRadius >= 0) snapTo = boundRadius == 0;
    // With a radius of 2 it is done at distance 1.9; with 0, at any distance below snapDistance,
    // since a moving body seldom lands exactly on the point; with -5, at 5.1.
    const bool finished =
        boundRadius < 0 ? calcDistance > -boundRadius : calcDistance < (snapTo ? snapDistance : boundRadius);
    if (dryRun) return finished;

    if (!finished) {
        if (!rigidbody2D) Log::Info("{} moves without a rigid body (started: {})", Name(), HasStarted());
        MoveToMoveVector(speed);
        return false;
    }
    if (snapTo) SetPosition(target);
    if (endMovementOnFinish) EndMovement();
    return true;
}

bool Movement::MoveToTarget(const SceneObject* target, float boundRadius, float speed) {
    return !target || MoveToTarget(target->Position(), boundRadius, speed);
}

bool Movement::DashToTarget(std::optional<Vec2> target, bool snap, bool ignoreDashTimer, bool endMovementOnFinish) {
    snapTo = snap;
    if (target) dashVector = (*target - Position()).Normalized();
    // A snapping dash needs a target: value() throws std::bad_optional_access without one.
    const bool finished = snap ? SnapDash(target.value()) : TimedDash(ignoreDashTimer);
    if (!finished) return false;
    // Makes the next timed dash load its full duration again.
    dashInitiated = false;
    if (endMovementOnFinish) EndMovement();
    return true;
}

bool Movement::SnapDash(Vec2 target) {
    if (Distance(target, Position()) < snapDistance) {
        SetPosition(target);
        return true;
    }
    KeepDashing();
    return false;
}

bool Movement::TimedDash(bool ignoreDashTimer) {
    // The first call loads the timer without counting down. With a duration of 0.5 and steps of
    // 0.25, two calls move the body and the third reports the end. If the timer is ignored, it
    // stays at its loaded value, and the owner has to end the dash.
    if (!std::exchange(dashInitiated, true)) {
        dashTimer = dashDurationStat.CurrentValue();
    } else if (!ignoreDashTimer) {
        dashTimer -= Time::StepLength();
    }
    if (dashTimer <= 0) return true;
    KeepDashing();
    return false;
}

void Movement::KeepDashing() {
    // This changes dashVector itself, so a part taken out of a dash without a target does not come
    // back when the bar is lifted. A target re-aims the vector on each call.
    PreventMovementInDirection();
    OwnBody().SetVelocity(dashVector * dashSpeedStat.CurrentValue());
}

void Movement::EndMovement() {
    dashInitiated = false;
    // OwnBody dereferences the body, so an object without one must be caught first.
    if (rigidbody2D || Get<Body>()) OwnBody().SetVelocity({});
}

void Movement::InitOrbitAngle(float angle, bool clockwise) {
    orbitClockwise = clockwise;
    orbitVector = OrbitOffset(angle);
    orbitAngle = angle < 0 || angle > circlePi ? Geometry::TrueMod(angle, circlePi) : angle;
}

void Movement::InitOrbitAngle(Vec2 direction, bool clockwise) {
    const float fromUp = AngleBetween(direction, Vec2::Up);
    // Converts degrees from up into degrees clockwise from +x. Right is 90 from up and gives 0,
    // down gives 180 - 90 = 90, and left gives 270 - 90 = 180. Up gives -90, which the other
    // overload wraps to 270.
    InitOrbitAngle((direction.x < 0 ? 270 - fromUp : fromUp - 90) * Math::DegToRad, clockwise);
}

void Movement::OrbitTarget(Vec2 center, bool useTransform) {
    const Vec2 place = center + orbitVector * orbitRadius;
    // By velocity, the speed grows with the distance still to go, so the body slows as it nears
    // its place.
    useTransform ? SetPosition(place) : OwnBody().SetVelocity((place - Position()) * moveSpeedStat.CurrentValue());
    if (orbit) {
        orbitAngle += (orbitClockwise ? orbitSpeed : -orbitSpeed) * Time::Delta();
        if (orbitAngle >= circlePi) orbitAngle -= circlePi;
    }
    // Prepared for the next call; this one has used the offset from before the step.
    orbitVector = OrbitOffset(orbitAngle);
}

void Movement::PreventMovementInDirection() {
    if (preventUpMovement) ZeroMovementOnAxis(false, false);
    if (preventDownMovement) ZeroMovementOnAxis(false, true);
    if (preventLeftMovement) ZeroMovementOnAxis(true, true);
    if (preventRightMovement) ZeroMovementOnAxis(true, false);
}

void Movement::ZeroMovementOnAxis(bool xAxis, bool negative) {
    for (Vec2* vector : {&moveVector, &dashVector}) {
        float& along = xAxis ? vector->x : vector->y;
        // Only movement in the barred direction is cleared, so an actor barred from going left can
        // still go right.
        if (negative ? along < 0 : along > 0) along = 0;
    }
}

void Movement::RemoveAllPrevents(bool xAxis, bool yAxis) {
    if (xAxis) preventLeftMovement = preventRightMovement = false;
    if (yAxis) preventUpMovement = preventDownMovement = false;
}

void Movement::UpdateZeroedVelocity(Vec2 vector) {
    const Vec2 velocity = OwnBody().Velocity();
    // The comparison is with exactly 0, which is what ZeroMovementOnAxis writes, so a barred axis
    // comes to rest.
    OwnBody().SetVelocity({vector.x == 0 ? 0 : velocity.x, vector.y == 0 ? 0 : velocity.y});
}
