#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"

// The filled area that a collider covers in the world: nothing, one convex piece or many.
class Figure {
public:
    Figure();
    Figure(Figure&&) noexcept;
    Figure& operator=(Figure&&) noexcept;
    ~Figure();

    void Clear();
    void Set(const Convex& piece);
    // The same as Set(Convex::Circle(center, radius)), made in place.
    void SetCircle(Vec2 center, float radius);
    // Many pieces, placed in the world by `placement`.
    void Set(std::span<const Convex> localPieces, const Affine& placement);

    bool IsEmpty() const { return count == 0; }
    size_t PieceCount() const { return count; }
    // A figure of one piece, as nearly every one that moves is, takes its bounds from the piece whenever they are
    // asked for, the same sums as when it was made: so it fills less than a cache line, with room for what holds it.
    Extent Bounds() const { return many ? ManyBounds() : only.Bounds(); }
    std::span<const Convex> Pieces() const;

    bool Overlaps(const Convex& shape) const;
    bool Overlaps(const Figure& other) const;
    // The point itself if it lies inside, or if the figure is empty.
    Vec2 Nearest(Vec2 point) const;
    std::optional<Impact> Cast(const Sweep& sweep) const;
    // Whether Cast finds an impact, found by the first piece met.
    bool Meets(const Sweep& sweep) const;

private:
    struct Many;

    const Extent& ManyBounds() const;

    size_t count = 0;
    Convex only;
    std::unique_ptr<Many> many;
};
