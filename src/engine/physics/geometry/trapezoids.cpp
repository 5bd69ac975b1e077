/*
 * Cuts the area inside closed outlines into trapezoids with level tops and bottoms, by moving a
 * level line upward from one corner height to the next. At each height, sides that end close their
 * trapezoids, new sides join, and the crossed sides are paired from left to right. Pairing is
 * even-odd, so an outline within another leaves a hole.
 */
#include "engine/physics/geometry/trapezoids.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"

#include <algorithm>

namespace {

// An edge that is not level, and the trapezoid, if any, that is growing upward with it as the left side.
struct Side {
    float XAt(float y) const { return Math::LerpUnclamped(low.x, high.x, (y - low.y) / (high.y - low.y)); }

    Vec2 low, high;
    // Null while no trapezoid grows here; `bottom` counts only while this is set.
    const Side* right = nullptr;
    float bottom = 0.0f;
};

std::vector<Side> SidesFromLowest(const std::vector<std::vector<Vec2>>& outlines) {
    std::vector<Side> sides;
    for (const auto& outline : outlines) {
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            // Level edges are dropped, so high.y - low.y is never zero in XAt.
            if (a.y != b.y) sides.push_back(a.y < b.y ? Side{a, b} : Side{b, a});
        }
    }
    std::stable_sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.low.y < b.low.y; });
    return sides;
}

std::vector<float> CornerHeights(const std::vector<Side>& sides) {
    std::vector<float> heights;
    for (const Side& side : sides) heights.insert(heights.end(), {side.low.y, side.high.y});
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    return heights;
}

// Ends the trapezoid on this side at height y, unless it goes on with the same right side.
void PairUp(Side& left, const Side* right, float y, std::vector<Convex>& pieces) {
    // An unchanged pair grows on through the band, so corners elsewhere don't split it.
    if (left.right == right) return;
    if (left.right) {
        const Vec2 a(left.XAt(left.bottom), left.bottom), b(left.right->XAt(left.bottom), left.bottom);
        const Vec2 c(left.right->XAt(y), y), d(left.XAt(y), y);
        if (a != b || c != d) pieces.push_back(Convex::Quadrangle({a, b, c, d}));
    }
    left.right = right;
    left.bottom = y;
}

}  // namespace

std::vector<Convex> CutIntoTrapezoids(const std::vector<std::vector<Vec2>>& outlines) {
    std::vector<Side> sides = SidesFromLowest(outlines);
    const std::vector<float> heights = CornerHeights(sides);
    std::vector<Convex> pieces;
    std::vector<Side*> crossed;
    auto waiting = sides.begin();
    for (size_t band = 0; band < heights.size(); ++band) {
        const float y = heights[band];
        for (Side* side : crossed) {
            if (side->high.y <= y) PairUp(*side, nullptr, y, pieces);
        }
        std::erase_if(crossed, [y](const Side* side) { return side->high.y <= y; });
        for (; waiting != sides.end() && waiting->low.y <= y; ++waiting) crossed.push_back(&*waiting);
        // At the last height every side has ended, so heights[band + 1] below stays in range.
        if (crossed.empty()) continue;

        // Sides that share a corner at y tie there, but differ halfway up the band.
        const float middle = (y + heights[band + 1]) / 2;
        std::stable_sort(crossed.begin(), crossed.end(),
                         [middle](const Side* a, const Side* b) { return a->XAt(middle) < b->XAt(middle); });
        // Closed outlines cross a level an even number of times, so crossed[i + 1] exists. For the
        // triangle (0, 0), (4, 0), (2, 2), the sides lie at 1 and 3 at middle 1, and the left one
        // takes the right.
        for (size_t i = 0; i < crossed.size(); ++i)
            PairUp(*crossed[i], i % 2 == 0 ? crossed[i + 1] : nullptr, y, pieces);
    }
    return pieces;
}
