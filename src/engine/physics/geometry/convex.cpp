/*
 * Works out nearest points, overlaps and sweeps for circles and four-cornered convex figures.
 * Quadrangle puts corners in counter-clockwise order, and the edge tests rely on it to tell inside
 * from outside. Cast asks Overlaps first, so the helpers that follow deal only with sweeps that
 * start clear of the figure. It then treats a circle as one target, and a quadrangle as its edges
 * and, for a sweep with a radius, its corners. Touching counts as overlapping.
 */
#include "engine/physics/geometry/convex.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"

#include <algorithm>

namespace {

Vec2 NearestOnSegment(Vec2 point, Vec2 from, Vec2 to) {
    const Vec2 edge = to - from;
    const float lengthSquared = edge.LengthSquared();
    // An edge with no length would divide by zero, and either end will do as its nearest point.
    return lengthSquared > 0.0f ? Lerp(from, to, Dot(point - from, edge) / lengthSquared) : from;
}

std::optional<Impact> CastAtCircle(const Sweep& sweep, Vec2 center, float radius) {
    // Adding the radii turns the moving circle into a point that travels at a circle of radius
    // `reach`. With radii 1 and 0.5 and the center 5 ahead, reach is 1.5 and the distance 3.5.
    const float reach = radius + sweep.radius;
    const Vec2 toCenter = center - sweep.origin;
    const float aside = Cross(sweep.direction, toCenter);
    // Passing wide is ruled out before the square root, which would otherwise get a negative
    // number.
    if (std::abs(aside) > reach) return std::nullopt;
    const float distance = Dot(sweep.direction, toCenter) - std::sqrt(reach * reach - aside * aside);
    if (distance < 0.0f || distance > sweep.length) return std::nullopt;
    const Vec2 normal = (sweep.direction * distance - toCenter).Normalized();
    return Impact{distance, center + normal * radius, normal};
}

// Only the right-hand side of the edge, which is the outside, can be struck.
std::optional<Impact> CastAtEdge(const Sweep& sweep, Vec2 from, Vec2 to) {
    // Keeps a line from slipping through the seam between two edges.
    constexpr float seam = 1e-4f;
    const Vec2 tangent = (to - from).Normalized();
    const Vec2 normal = -tangent.Perpendicular();
    const float approach = -Dot(sweep.direction, normal);
    // Moving along the edge or outwards cannot strike it, and the division below needs a positive
    // approach.
    if (approach <= 0.0f) return std::nullopt;
    const Vec2 start = sweep.origin - from;
    // The gap between the circle's rim and the edge's line, over the speed of closing in. A center
    // 4 from the line with radius 1 and approach 0.5 travels 6.
    const float distance = (Dot(start, normal) - sweep.radius) / approach;
    if (distance < 0.0f || distance > sweep.length) return std::nullopt;
    const float along = Dot(start + sweep.direction * distance, tangent);
    if (along < -seam || along > Dot(to - from, tangent) + seam) return std::nullopt;
    return Impact{distance, from + tangent * along, normal};
}

}  // namespace

Extent Extent::Joined(const Extent& other) const {
    return {{std::min(min.x, other.min.x), std::min(min.y, other.min.y)},
            {std::max(max.x, other.max.x), std::max(max.y, other.max.y)}};
}

Convex Convex::Quadrangle(std::array<Vec2, 4> corners) {
    // The cross product of the diagonals has the sign of the winding, and swapping two opposite
    // corners reverses it. (0, 0), (0, 1), (1, 1), (1, 0) gives -2 and becomes (0, 0), (1, 0), (1,
    // 1), (0, 1).
    if (Cross(corners[2] - corners[0], corners[3] - corners[1]) < 0.0f) std::swap(corners[1], corners[3]);
    Convex figure;
    figure.corners = corners;
    figure.isCircle = false;
    return figure;
}

Extent Convex::CornerBounds() const {
    // Starts from a real corner, so that the origin is not drawn into the bounds.
    Extent bounds{corners[0], corners[0]};
    for (Vec2 corner : corners) bounds = bounds.Joined({corner, corner});
    return bounds;
}

Vec2 Convex::Nearest(Vec2 point) const {
    if (isCircle) {
        const Vec2 outward = point - Center();
        return outward.LengthSquared() <= radius * radius ? point : Center() + outward.Normalized() * radius;
    }
    Vec2 nearest = point;
    float least = Math::Infinity;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2 from = corners[i], to = corners[(i + 1) % corners.size()];
        // Only edges that have the point on their outer side are measured. If there is none, the
        // point is inside or on the rim and is returned unchanged; beyond a corner two edges may
        // qualify, and the closer wins.
        if (Cross(to - from, point - from) >= 0.0f) continue;
        const Vec2 candidate = NearestOnSegment(point, from, to);
        const float distance = (candidate - point).LengthSquared();
        if (distance < least) {
            least = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

// Looks for an edge with all of the other's corners strictly outside it. An edge between two
// coinciding corners gives 0 each time and so separates nothing. It reads corners only, so neither
// figure may be a circle.
bool Convex::HasEdgeFacingAway(const Convex& other) const {
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2 from = corners[i], edge = corners[(i + 1) % corners.size()] - from;
        const auto isOutside = [&](Vec2 corner) { return Cross(edge, corner - from) < 0.0f; };
        if (std::all_of(other.corners.begin(), other.corners.end(), isOutside)) return true;
    }
    return false;
}

bool Convex::Overlaps(const Convex& other) const {
    if (isCircle && other.isCircle) {
        const float reach = radius + other.radius;
        return (Center() - other.Center()).LengthSquared() <= reach * reach;
    }
    if (isCircle) return (other.Nearest(Center()) - Center()).LengthSquared() <= radius * radius;
    // Swaps the sides so that the circle asks; the call goes one level deep.
    if (other.isCircle) return other.Overlaps(*this);
    // Both have to be asked, as the line that separates two convex figures may lie along an edge
    // of either one.
    return !HasEdgeFacingAway(other) && !other.HasEdgeFacingAway(*this);
}

std::optional<Impact> Convex::Cast(const Sweep& sweep) const {
    // Comes before the length check, so a sweep of no length still reports what it stands in.
    // There is no striking direction here, so the normal simply faces back along the sweep.
    if (Overlaps(Circle(sweep.origin, sweep.radius))) return Impact{0.0f, Nearest(sweep.origin), -sweep.direction};
    if (sweep.length <= 0.0f) return std::nullopt;
    if (isCircle) return CastAtCircle(sweep, Center(), radius);

    std::optional<Impact> first;
    const auto consider = [&](std::optional<Impact> impact) {
        if (impact && (!first || impact->distance < first->distance)) first = impact;
    };
    for (size_t i = 0; i < corners.size(); ++i) {
        consider(CastAtEdge(sweep, corners[i], corners[(i + 1) % corners.size()]));
        // A moving circle can meet a corner without its center passing over either edge, which the
        // edge test misses. A corner is then a target circle of radius 0.
        if (sweep.radius > 0.0f) consider(CastAtCircle(sweep, corners[i], 0.0f));
    }
    return first;
}
