#include "engine/physics/geometry/figure.h"

#include <algorithm>
#include <numeric>

#include "engine/physics/geometry/extent_tree.h"

struct Figure::Many {
    // Up to this many pieces are simply all tested, which spares small moving polygons a tree.
    static constexpr size_t few = 8;

    // The numbers of the pieces that may touch an Extent or a Sweep; good until the next call.
    template <class Probe>
    const std::vector<int>& Near(const Probe& probe) {
        if (pieces.size() <= few) {
            found.resize(pieces.size());
            std::iota(found.begin(), found.end(), 0);
            return found;
        }
        if (!tree) Index();
        found.clear();
        tree->Find(probe, found);
        return found;
    }

    void Index() {
        tree.emplace();
        for (size_t i = 0; i < pieces.size(); ++i) tree->Add(static_cast<int>(i), pieces[i].Bounds());
    }

    std::vector<Convex> pieces;
    std::optional<ExtentTree> tree;
    std::vector<int> found;
};

Figure::Figure() = default;
Figure::Figure(Figure&&) noexcept = default;
Figure& Figure::operator=(Figure&&) noexcept = default;
Figure::~Figure() = default;

void Figure::Clear() {
    count = 0;
    many.reset();
}

void Figure::Set(const Convex& piece) {
    count = 1;
    only = piece;
    bounds = piece.Bounds();
    many.reset();
}

void Figure::Set(std::span<const Convex> localPieces, const Affine& placement) {
    if (localPieces.empty()) return Clear();
    if (!many) many = std::make_unique<Many>();
    many->tree.reset();
    many->pieces.clear();
    for (const Convex& piece : localPieces) {
        std::array<Vec2, 4> corners = piece.Corners();
        for (Vec2& corner : corners) corner = placement.Point(corner);
        many->pieces.push_back(Convex::Quadrangle(corners));
    }
    count = many->pieces.size();
    bounds = many->pieces[0].Bounds();
    for (const Convex& piece : many->pieces) bounds = bounds.Joined(piece.Bounds());
}

std::span<const Convex> Figure::Pieces() const { return {many ? many->pieces.data() : &only, count}; }

bool Figure::Overlaps(const Convex& shape) const {
    if (!many) return count > 0 && only.Overlaps(shape);
    const std::vector<int>& near = many->Near(shape.Bounds());
    return std::any_of(near.begin(), near.end(), [&](int i) { return many->pieces[i].Overlaps(shape); });
}

bool Figure::Overlaps(const Figure& other) const {
    if (!bounds.Overlaps(other.bounds)) return false;
    if (count < other.count) return other.Overlaps(*this);
    const std::span<const Convex> fewer = other.Pieces();
    return std::any_of(fewer.begin(), fewer.end(), [this](const Convex& piece) { return Overlaps(piece); });
}

Vec2 Figure::Nearest(Vec2 point) const {
    Vec2 nearest = point;
    float least = Math::Infinity;
    for (const Convex& piece : Pieces()) {
        const Vec2 candidate = piece.Nearest(point);
        const float distance = (candidate - point).LengthSquared();
        if (distance >= least) continue;
        least = distance;
        nearest = candidate;
    }
    return nearest;
}

std::optional<Impact> Figure::Cast(const Sweep& sweep) const {
    if (!many) return count > 0 ? only.Cast(sweep) : std::nullopt;
    std::optional<Impact> first;
    for (int i : many->Near(sweep)) {
        const std::optional<Impact> impact = many->pieces[i].Cast(sweep);
        if (impact && (!first || impact->distance < first->distance)) first = impact;
    }
    return first;
}
