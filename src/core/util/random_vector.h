#pragma once

#include "engine/base/random.h"
#include "engine/base/vector.h"

// A point in the square that reaches `range` from the origin along each axis.
inline Vec2 GetRandom(float range, Rng& rng) {
    const float x = rng.Range(-range, range);
    return {x, rng.Range(-range, range)};
}

// A point near `vec`: in the ring between the two radii when `radius` is above 0, else in the square of `range`.
// Pass Random::Looks() when the point only changes what is shown.
inline Vec2 Randomize(Vec2 vec, float range, float radius, float minRadius, Rng& rng) {
    if (radius <= 0) return vec + GetRandom(range, rng);
    const Vec2 direction = Vec2::FromAngle(rng.Range(0.0f, 360.0f));
    return vec + direction * rng.Range(minRadius, radius);
}
