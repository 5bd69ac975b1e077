#pragma once

#include <array>
#include <optional>

#include "engine/base/vector.h"

// An upright box by its corners. Unlike Rect it includes all of its edges.
struct Extent {
    static Extent Around(Vec2 center, float reach) {
        return {center - Vec2(reach, reach), center + Vec2(reach, reach)};
    }

    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Overlaps(const Extent& other) const {
        return other.min.x <= max.x && min.x <= other.max.x && other.min.y <= max.y && min.y <= other.max.y;
    }
    bool Contains(const Extent& inner) const {
        return min.x <= inner.min.x && min.y <= inner.min.y && inner.max.x <= max.x && inner.max.y <= max.y;
    }
    Extent Joined(const Extent& other) const;

    Vec2 min, max;
};

// A circle, or a point if the radius is 0, that travels along a unit direction.
struct Sweep {
    Vec2 End() const { return origin + direction * length; }

    Vec2 origin;
    Vec2 direction;
    float length = 0.0f;
    float radius = 0.0f;
};

// Where a sweep first touches something.
struct Impact {
    float distance = 0.0f;
    Vec2 point;
    Vec2 normal;
};

// A circle, or a convex figure of four corners, two of which may coincide. Every collider is made of these.
class Convex {
public:
    static Convex Circle(Vec2 center, float radius) {
        Convex circle;
        circle.corners[0] = center;
        circle.radius = radius;
        return circle;
    }
    // The corners go around the edge, either way.
    static Convex Quadrangle(std::array<Vec2, 4> corners);

    bool IsCircle() const { return isCircle; }
    Vec2 Center() const { return corners[0]; }
    float Radius() const { return radius; }
    // Counter-clockwise.
    const std::array<Vec2, 4>& Corners() const { return corners; }

    Extent Bounds() const { return isCircle ? Extent::Around(Center(), radius) : CornerBounds(); }
    // The point itself if it lies inside.
    Vec2 Nearest(Vec2 point) const;
    bool Overlaps(const Convex& other) const;
    // A sweep that starts in contact has its impact at distance 0.
    std::optional<Impact> Cast(const Sweep& sweep) const;

private:
    Extent CornerBounds() const;
    bool HasEdgeFacingAway(const Convex& other) const;

    std::array<Vec2, 4> corners;
    float radius = 0.0f;
    bool isCircle = true;
};
