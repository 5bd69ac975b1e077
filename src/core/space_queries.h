#pragma once

#include "engine/base/vector.h"
#include "engine/scene/layer.h"

// Looking for room, against the masks of ChaosCollisions.
namespace SpaceQueries {

// These two are true when nothing is in the way.
bool CheckLine(Vec2 startPos, Vec2 endPos, LayerMask layerMask);
bool CheckCircle(Vec2 location, float radius, LayerMask layerMask);
// The end of the line, or the point where it is first blocked.
Vec2 GetLinecastVector(Vec2 startPos, Vec2 endPos, LayerMask layerMask);
// As far along a direction as there is room to stand: short of a wall, or the start if that wall is close.
Vec2 GetSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer);
// The full range if there is room to stand there, and otherwise the start.
Vec2 GetFailSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer);
// Where a moving circle first touches something, or the end of its way.
Vec2 GetCirclecastVector(Vec2 startPos, float radius, Vec2 direction, float distance, LayerMask layerMask);

}  // namespace SpaceQueries
