#pragma once

#include <cmath>
#include <string>

#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"

// Turns, circles and compass directions of the plane. Angles are in degrees, counter-clockwise.
namespace Geometry {

// A quarter turn: counter-clockwise when `horizontal`, else clockwise.
constexpr Vec2 GetPerpendicular(Vec2 givenVector, bool horizontal = true) {
    return horizontal ? givenVector.Perpendicular() : -givenVector.Perpendicular();
}
// One of `totalCount` slots in a row along x, centred on the origin.
Vec2 GetPerpendicularPosition(int totalCount, int position, float spacing = 1);
// The same in a row across a direction.
Vec2 GetRotatedPerpendicularPosition(Vec2 givenVector, int totalCount, int position, float spacing = 1);
// The angle, in -180..180, that turns Up onto a direction; 0 for a zero vector.
float GetRotationAngle(Vec2 direction);
// That turn as Euler angles.
inline Vec3 GetRotationVector(Vec2 input) { return {0, 0, GetRotationAngle(input)}; }
// That turn as a rotation. A zero vector counts as Right.
inline Quat GetRotationQuaternion(Vec2 direction) { return Quat::FromAngle(direction.Angle() - 90); }
// One of `totalCount` slots on the unit circle: slot 0 is up, and they go clockwise.
Vec2 GetCirclePositionVector(int totalCount, int position);
// A vector turned counter-clockwise by `position` of `totalCount` steps round the circle.
Vec2 GetRotatedCircleVector(int totalCount, int position, Vec2 givenVector);
// The clockwise angle from a to b as seen from the pivot, in 0..360, turning about the z axis.
float Vector3AngleWithPivot(Vec3 vectorA, Vec3 pivot, Vec3 vectorB);
float Vector2AngleWithPivot(Vec2 vectorA, Vec2 pivot, Vec2 vectorB);
inline Vec2 PointFromRotation(Vec2 origin, Vec2 pointToRotate, float degrees) {
    return origin + (pointToRotate - origin).Rotated(degrees);
}
// Maps a value from one range onto another, clamped.
constexpr float LerpWithRange(float rangeStart, float rangeEnd, float currentRangeVal = 0, float from = 0,
                              float to = 1) {
    return Math::Lerp(from, to, Math::InverseLerp(rangeStart, rangeEnd, currentRangeVal));
}
constexpr float GetSmoothLerpValue(float t) { return t * t * (3 - 2 * t); }
// The remainder with the divisor's sign.
inline float TrueMod(float dividend, float divisor) { return dividend - std::floor(dividend / divisor) * divisor; }

// Along the longer axis; Neutral when neither is.
FacingDirection GetPrimaryDirection(Vec2 givenVector, bool ignoreY = false, bool ignoreX = false);
Vec2 GetPrimaryCardinalVec(Vec2 givenVector);
// None for a stick that is less than half pushed.
InputDirection GetInputDirection(Vec2 givenInputVec);
// For vectors made of -1, 0 and 1 with north up; None for any other.
MapOrdinalDirections Vec2ToOrdDir(Vec2 dirVec);
// The eighth of the compass that holds an angle from GetRotationAngle or, if asked, one in 0..360 clockwise.
MapOrdinalDirections GetDirFromAngle(float angle, bool use360Degrees = false);
// The ending of a clip's name: "Left", "UpRight".
std::string DirToAnimDir(MapOrdinalDirections mapDir);
constexpr MapDirections OrdinalToCardinalDir(MapOrdinalDirections ordinalDirs) {
    return static_cast<MapDirections>(ordinalDirs) & MapDirections::Everything;
}
MapOrdinalDirections InvertDirections(MapOrdinalDirections dirs);
// The (row, column) step of one direction; zero for anything else.
IntVec2 GetDirectionalOffset(MapOrdinalDirections dir);
IntVec2 GetDirectionalRowCol(int row, int col, MapOrdinalDirections direction, int rowOffset = 0, int colOffset = 0);

}  // namespace Geometry
