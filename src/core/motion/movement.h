#pragma once

#include <optional>

#include "core/entity/component_base.h"
#include "core/stats/var_stat.h"
#include "engine/base/vector.h"

class Body;
class Fields;
class SceneObject;

// Drives its body: walking, dashing and orbiting. Its owner calls one of these for as long as the move lasts. Wherever
// a speed is 0, the move speed stat is meant.
class Movement : public ComponentBase {
public:
    void Bind(Fields& f) override;
    void Awake() override;

    // Along a device's stick (its move vector) or, for the other device's player, as that device reports. An idle
    // stick changes nothing.
    void MoveOnInput(Vec2 stick, bool useAddForce = false);
    // Along `moveVector`: at that velocity, or by an impulse of that size.
    void MoveToMoveVector(float speed = 0, bool useAddForce = false);
    // True once it is within the radius; with a radius of 0 it then snaps onto the point. With a negative one it still
    // heads for the point, and is done while it is farther away than that. A dry run only aims `moveVector`.
    bool MoveToTarget(Vec2 target, float boundRadius = 0, float speed = 0, bool dryRun = false,
                      bool endMovementOnFinish = true);
    // True at once if the object is gone.
    bool MoveToTarget(const SceneObject* target, float boundRadius = 0, float speed = 0);
    // Call it every physics step; true when the dash is over. It runs along `dashVector`, which a target re-aims, for
    // the dash duration or, with `snap`, until it reaches the target.
    bool DashToTarget(std::optional<Vec2> target = {}, bool snap = false, bool ignoreDashTimer = false,
                      bool endMovementOnFinish = true);
    // Stops the body, and any dash.
    void EndMovement();

    // The angle is in radians, clockwise from +x.
    void InitOrbitAngle(float angle, bool clockwise);
    void InitOrbitAngle(Vec2 direction, bool clockwise);
    // Goes to its place on the circle, directly or by velocity, and moves that place on while `orbit` is set.
    void OrbitTarget(Vec2 center, bool useTransform = false);

    // Takes the barred directions out of `moveVector` and `dashVector`.
    void PreventMovementInDirection();
    void ZeroMovementOnAxis(bool xAxis, bool negative);
    void RemoveAllPrevents(bool xAxis = true, bool yAxis = true);
    // Stops the body along each axis on which the vector is exactly 0.
    void UpdateZeroedVelocity(Vec2 vector);

    SyncedNumVarStat moveSpeedStat;
    SyncedNumVarStat dashSpeedStat;
    SyncedNumVarStat dashDurationStat;

    Vec2 moveVector;
    float snapDistance = 0.12f;
    float calcDistance = 0;  // To the point of the latest MoveToTarget.

    Vec2 dashVector;
    float dashTimer = 0;
    bool dashInitiated = false;

    bool orbit = false;
    bool orbitClockwise = false;
    float orbitSpeed = 0.1f;  // Radians a second.
    float orbitRadius = 3;
    float orbitAngle = 0;
    Vec2 orbitVector;

    bool preventUpMovement = false, preventDownMovement = false;
    bool preventLeftMovement = false, preventRightMovement = false;

private:
    Body& OwnBody();
    float SpeedOr(float speed) const { return speed == 0 ? moveSpeedStat.CurrentValue() : speed; }
    bool SnapDash(Vec2 target);
    bool TimedDash(bool ignoreDashTimer);
    void KeepDashing();

    bool snapTo = false;
};
