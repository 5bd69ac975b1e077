/*
 * Turns vectors into angles, slots and compass directions, and back. Angles grow counter-clockwise
 * from Up, so the clockwise functions negate them or subtract them from 360. The compass functions
 * share one table of eight points, whose order and offsets carry meaning, and two tables of angle
 * sectors that are searched in order. Grid offsets are (row, column) with rows growing southward,
 * so they must be swapped and flipped to compare with vectors of the plane. Nothing here keeps
 * state between calls.
 */
#include "core/directions.h"
#include "core/geometry.h"
#include "core/grid_types.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"

namespace {

using enum MapOrdinalDirections;

struct CompassPoint {
    MapOrdinalDirections direction;
    IntVec2 offset;  // (row, column)
    const char* animSuffix;
};

// Clockwise from north.
constexpr CompassPoint compass[] = {{North, {-1, 0}, "Up"},  {NorthEast, {-1, 1}, "UpRight"},
                                    {East, {0, 1}, "Right"}, {SouthEast, {1, 1}, "DownRight"},
                                    {South, {1, 0}, "Down"}, {SouthWest, {1, -1}, "DownLeft"},
                                    {West, {0, -1}, "Left"}, {NorthWest, {-1, -1}, "UpLeft"}};
// InvertDirections steps half this many places, so opposite points must stay that far apart in the
// table.
constexpr size_t compassSize = std::size(compass);

// Matches a single direction only. None or a combination of flags gives null, and the caller picks
// its own fallback.
const CompassPoint* FindPoint(MapOrdinalDirections direction) {
    for (const CompassPoint& point : compass) {
        if (point.direction == direction) return &point;
    }
    return nullptr;
}

// Both bounds belong to a sector, so an angle on a boundary goes to the sector that is listed first.
struct Sector {
    float from, to;
    MapOrdinalDirections direction;
};

// For angles from GetRotationAngle, where positive means toward west. South has two entries
// because the range breaks at 180. The order settles the boundaries: 157.5 is SouthWest, but
// -157.5 is South.
constexpr Sector signedSectors[] = {
    {-22.5f, 22.5f, North},      {22.5f, 67.5f, NorthWest}, {67.5f, 112.5f, West},
    {112.5f, 157.5f, SouthWest}, {157.5f, 180, South},      {-180, -157.5f, South},
    {-67.5f, -22.5f, NorthEast}, {-112.5f, -67.5f, East},   {-157.5f, -112.5f, SouthEast}};
// Here 90 is East, whereas in the signed table it is West. North is split at 0. GetDirFromAngle
// chooses between the two tables in one expression, so they must have the same length.
constexpr Sector clockwiseSectors[] = {
    {337.5f, 360, North},        {0, 22.5f, North},           {22.5f, 67.5f, NorthEast},
    {67.5f, 112.5f, East},       {112.5f, 157.5f, SouthEast}, {157.5f, 202.5f, South},
    {202.5f, 247.5f, SouthWest}, {247.5f, 292.5f, West},      {292.5f, 337.5f, NorthWest}};

// The count must not be 0, which the callers check first. Slot 2 of 8 is at 90 degrees.
float SlotAngle(int totalCount, int position) {
    return 360.0f / static_cast<float>(totalCount) * static_cast<float>(position);
}

}  // namespace

Vec2 Geometry::GetPerpendicularPosition(int totalCount, int position, float spacing) {
    if (totalCount == 0) return {};
    // An even count has no middle slot, so the row moves by half a step. With spacing 1, four
    // slots lie at -1.5, -0.5, 0.5 and 1.5, and three at -1, 0 and 1.
    const float evenShift = totalCount % 2 == 0 ? spacing * 0.5f : 0;
    return {static_cast<float>(position - totalCount / 2) * spacing + evenShift, 0};
}

Vec2 Geometry::GetRotatedPerpendicularPosition(Vec2 givenVector, int totalCount, int position, float spacing) {
    return GetPerpendicularPosition(totalCount, position, spacing).Rotated(GetRotationAngle(givenVector));
}

float Geometry::GetRotationAngle(Vec2 direction) {
    const float angle = AngleBetween(direction, Vec2::Up);
    // AngleBetween has no sign, so x supplies it: Right gives -90 and Left 90. Straight down has x
    // = 0 and gives 180, not -180.
    return direction.x > 0 ? -angle : angle;
}

Vec2 Geometry::GetCirclePositionVector(int totalCount, int position) {
    return totalCount == 0 ? Vec2::Zero : Vec2::Up.Rotated(-SlotAngle(totalCount, position));
}

Vec2 Geometry::GetRotatedCircleVector(int totalCount, int position, Vec2 givenVector) {
    return totalCount == 0 ? givenVector : givenVector.Rotated(SlotAngle(totalCount, position));
}

float Geometry::Vector3AngleWithPivot(Vec3 vectorA, Vec3 pivot, Vec3 vectorB) {
    const Vec3 a = vectorA - pivot, b = vectorB - pivot;
    const Vec3 normal = Cross(a, b);
    const float angle =
        a.LengthSquared() * b.LengthSquared() < 1e-30f ? 0.0f : std::atan2(normal.Length(), Dot(a, b)) * Math::RadToDeg;
    // A positive z means that b lies counter-clockwise of a, so the clockwise way is the rest of
    // the circle: from Right to Up it is 270.
    return normal.z > 0 ? 360 - angle : angle;
}

float Geometry::Vector2AngleWithPivot(Vec2 vectorA, Vec2 pivot, Vec2 vectorB) {
    const Vec2 a = vectorA - pivot, b = vectorB - pivot;
    return Cross(a, b) > 0 ? 360 - AngleBetween(a, b) : AngleBetween(a, b);
}

FacingDirection Geometry::GetPrimaryDirection(Vec2 givenVector, bool ignoreY, bool ignoreX) {
    const float width = std::abs(givenVector.x), height = std::abs(givenVector.y);
    // An ignored axis leaves the other to win even at zero length: with ignoreY, a zero vector
    // gives Right. Equal lengths, or both axes ignored, end as Neutral.
    if (!ignoreX && (ignoreY || width > height))
        return givenVector.x < 0 ? FacingDirection::Left : FacingDirection::Right;
    if (!ignoreY && (ignoreX || height > width)) return givenVector.y < 0 ? FacingDirection::Down : FacingDirection::Up;
    return FacingDirection::Neutral;
}

Vec2 Geometry::GetPrimaryCardinalVec(Vec2 givenVector) { return DirectionVector(GetPrimaryDirection(givenVector)); }

InputDirection Geometry::GetInputDirection(Vec2 givenInputVec) {
    if (givenInputVec.Length() < 0.5f) return InputDirection::None;
    // On an exact diagonal the horizontal wins, so (0.5, 0.5) is Right, where GetPrimaryDirection
    // would say Neutral.
    if (std::abs(givenInputVec.y) > std::abs(givenInputVec.x))
        return givenInputVec.y > 0 ? InputDirection::Up : InputDirection::Down;
    return givenInputVec.x > 0 ? InputDirection::Right : InputDirection::Left;
}

MapOrdinalDirections Geometry::Vec2ToOrdDir(Vec2 dirVec) {
    for (const CompassPoint& point : compass) {
        // The column becomes x and the negated row becomes y: NorthEast, stored as (-1, 1), is
        // compared as (1, 1).
        if (dirVec == Vec2(IntVec2(point.offset.y, -point.offset.x))) return point.direction;
    }
    return None;
}

MapOrdinalDirections Geometry::GetDirFromAngle(float angle, bool use360Degrees) {
    for (const Sector& sector : use360Degrees ? clockwiseSectors : signedSectors) {
        if (angle >= sector.from && angle <= sector.to) return sector.direction;
    }
    // Reached by angles outside the chosen table, such as 200 without use360Degrees.
    return East;
}

std::string Geometry::DirToAnimDir(MapOrdinalDirections mapDir) {
    const CompassPoint* point = FindPoint(mapDir);
    return point ? point->animSuffix : "Right";
}

MapOrdinalDirections Geometry::InvertDirections(MapOrdinalDirections dirs) {
    MapOrdinalDirections inverted = None;
    for (size_t i = 0; i < compassSize; ++i) {
        // Each flag is turned by itself, so North and East together become South and West. The
        // remainder wraps the index: SouthWest at 5 goes to 9, which is 1, NorthEast.
        if (HasFlag(dirs, compass[i].direction)) inverted |= compass[(i + compassSize / 2) % compassSize].direction;
    }
    return inverted;
}

IntVec2 Geometry::GetDirectionalOffset(MapOrdinalDirections dir) {
    const CompassPoint* point = FindPoint(dir);
    return point ? point->offset : IntVec2::zero;
}

IntVec2 Geometry::GetDirectionalRowCol(int row, int col, MapOrdinalDirections direction, int rowOffset, int colOffset) {
    const IntVec2 step = GetDirectionalOffset(direction);
    // The offsets are distances along the step, so with the default of 0 the cell stays put. From
    // (5, 5) to the NorthEast with offsets 2 and 3 the result is (3, 8).
    return {row + rowOffset * step.x, col + colOffset * step.y};
}
