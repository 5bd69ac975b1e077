#pragma once

#include <algorithm>

#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"

// How the queries make and bound their probes, shared by everything that must answer as they do.
namespace Probes {

// Longer than any level, and short enough to keep the arithmetic exact to a thousandth.
inline constexpr float longestCast = 4096.0f;
// A piece's own bounds are exact, while a tree's are padded; a shape that only grazes a piece is still looked at.
inline constexpr float reach = 0.1f;

inline Sweep SweepOf(Vec2 origin, float radius, Vec2 direction, float distance) {
    const Vec2 unit = direction.Normalized();
    const bool travels = unit != Vec2::Zero && distance > 0.0f;
    return {origin, unit, travels ? std::min(distance, longestCast) : 0.0f, std::max(radius, 0.0f)};
}

inline Sweep LineSweep(Vec2 from, Vec2 to) { return SweepOf(from, 0.0f, to - from, Distance(from, to)); }

inline Extent Grown(const Extent& extent, float by) { return {extent.min - Vec2(by, by), extent.max + Vec2(by, by)}; }

// What a sweep may touch, and a margin.
inline Extent ReachOf(const Sweep& sweep) {
    const Vec2 end = sweep.End();
    return Grown({Vec2(std::min(sweep.origin.x, end.x), std::min(sweep.origin.y, end.y)),
                  Vec2(std::max(sweep.origin.x, end.x), std::max(sweep.origin.y, end.y))},
                 sweep.radius + reach);
}

// Whether the segment from `from` to `to` meets the box, by the slabs between its sides.
inline bool SegmentMeets(const Extent& box, Vec2 from, Vec2 to) {
    float enter = 0.0f, leave = 1.0f;
    const auto slab = [&](float start, float delta, float low, float high) {
        if (delta == 0.0f) return low <= start && start <= high;
        float near = (low - start) / delta, far = (high - start) / delta;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        return enter <= leave;
    };
    return slab(from.x, to.x - from.x, box.min.x, box.max.x) && slab(from.y, to.y - from.y, box.min.y, box.max.y);
}

}  // namespace Probes
