#pragma once

#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"

// How far an area reaches from its centre on each side; bottom and left are negative.
struct Extents {
    float top = 0, bottom = 0, left = 0, right = 0;
};

// A sprite's drawn area, less two units at the top.
inline Extents GetActiveExtents(const SpriteRenderer& renderer) {
    const Vec2 half = renderer.Bounds().Size() / 2;
    return {half.y - 2, -half.y, -half.x, half.x};
}

// That area with a margin of four units all round.
inline Extents GetFullExtents(const SpriteRenderer& renderer) {
    constexpr float margin = 4;
    const Extents active = GetActiveExtents(renderer);
    return {active.top + margin, active.bottom - margin, active.left - margin, active.right + margin};
}
