/*
 * Turns physics casts and overlaps into answers about free space, and fits objects with a circle
 * collider that acts as an item repeller. The vector queries share one path: GetLinecastVector
 * finds where a line stops, and the two safe variants then test a circle at that point and fall
 * back if it is blocked. Line checks go through one cache that is shared by all callers of
 * CheckLine.
 */
#include "core/kept_lines.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float standingRadius = 0.25f;
constexpr float wallClearance = 0.3f;

// A caster waiting for its target to come into sight asks of the same line in frame after frame, while both stand still
// and the walls stay as they were.
constinit KeptLines<9> clearLines;

}  // namespace

void Spawning::AddItemRepeller(SceneObject& target, float radius, std::string_view childName) {
    // With an empty name no child is made, so the target itself changes its layer and gets the
    // collider.
    SceneObject& repeller = childName.empty() ? target : *SceneObject::Create(std::string(childName), &target);
    repeller.SetLayer("ItemFloorContact");
    repeller.Add<CircleCollider>()->SetRadius(radius);
}

bool SpaceQueries::CheckLine(Vec2 startPos, Vec2 endPos, LayerMask layerMask) {
    // The ends are compared in order, so A to B and B to A are kept as separate lines.
    return clearLines.IsClear(startPos, endPos, layerMask);
}

bool SpaceQueries::CheckCircle(Vec2 location, float radius, LayerMask layerMask) {
    return !Physics::OverlapCircle(location, radius, layerMask);
}

Vec2 SpaceQueries::GetLinecastVector(Vec2 startPos, Vec2 endPos, LayerMask layerMask) {
    const auto hit = Physics::LineCast(startPos, endPos, layerMask);
    // From (0, 0) to (10, 0) with a hit at distance 4 this gives (4, 0).
    return hit ? startPos + (endPos - startPos).Normalized() * hit->distance : endPos;
}

// Expects a direction of length 1, since it scales both the range and the step back from the wall.
Vec2 SpaceQueries::GetSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer) {
    const Vec2 end = GetLinecastVector(givenStart, givenStart + givenDir * givenRange, givenLayer);
    if (CheckCircle(end, standingRadius, givenLayer)) return end;
    const Vec2 shortOfWall = end - givenDir * wallClearance;
    // A place within 1 unit of the start is given up for the start itself. With a blocked end at
    // distance 3 the result lies at 2.7; with one at 1.2 it would lie at 0.9, so the start is
    // returned.
    return (shortOfWall - givenStart).LengthSquared() <= 1 ? givenStart : shortOfWall;
}

Vec2 SpaceQueries::GetFailSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer) {
    const Vec2 end = GetLinecastVector(givenStart, givenStart + givenDir * givenRange, givenLayer);
    return CheckCircle(end, wallClearance, givenLayer) ? end : givenStart;
}

Vec2 SpaceQueries::GetCirclecastVector(Vec2 startPos, float radius, Vec2 direction, float distance,
                                       LayerMask layerMask) {
    const auto hit = Physics::CircleCast(startPos, radius, direction, distance, layerMask);
    return hit ? hit->point : startPos + direction * distance;
}
