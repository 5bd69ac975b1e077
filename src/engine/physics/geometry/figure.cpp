#include "engine/physics/geometry/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/extent_tree.h"
#include "engine/physics/geometry/probes.h"

namespace {

// Buckets the pieces of a figure that stands still by the cells of a grid laid over its bounds, so that telling what
// a small shape touches looks at a few cells of a floor's walls instead of walking a tree.
class PieceGrid {
public:
    // False if the pieces are too long for the cells to pay, as with a few pieces that span the whole figure.
    bool Build(const std::vector<Convex>& pieces, const Extent& bounds) {
        const Vec2 size = bounds.max - bounds.min;
        const auto count = static_cast<float>(pieces.size());
        // About one piece for each cell at the coarsest.
        float coarsest = std::sqrt(size.x * size.y / count);
        if (!(coarsest > 0.0f)) coarsest = std::max(std::max(size.x, size.y) / count, minSide);
        // A long wall lies in every cell along it, so a shape in a coarse cell is tried against many pieces. Small
        // cells are best, as long as listing the pieces in them takes no more than a fair amount of memory.
        const size_t budget = std::max(pieces.size() * maxCellsPerPiece, minMemberBudget);
        for (float side = fineSide; side < coarsest; side *= 2) {
            if (Lay(pieces, bounds, side, budget)) return true;
        }
        return Lay(pieces, bounds, coarsest, pieces.size() * maxCellsPerPiece);
    }

    // Whether `test` holds for a piece in the cells that `extent` covers. Each piece is tried once.
    template <class Test>
    bool Any(const Extent& extent, Test test) {
        const auto [from, to] = CellsOf(extent);
        // Only a piece that spans several of those cells can be met twice.
        const bool once = from.x == to.x && from.y == to.y;
        if (!once && ++visit == 0) {
            std::fill(lastVisit.begin(), lastVisit.end(), 0);
            visit = 1;
        }
        for (int y = from.y; y <= to.y; ++y) {
            for (int x = from.x; x <= to.x; ++x) {
                const int cell = Cell(x, y);
                for (int m = starts[cell]; m < starts[cell + 1]; ++m) {
                    const Member& member = members[m];
                    if (!member.bounds.Overlaps(extent)) continue;
                    if (!once && std::exchange(lastVisit[member.piece], visit) == visit) continue;
                    if (test(member.piece)) return true;
                }
            }
        }
        return false;
    }

    // How many cells `extent` covers.
    int CellCount(const Extent& extent) const {
        const auto [from, to] = CellsOf(extent);
        return (to.x - from.x + 1) * (to.y - from.y + 1);
    }

private:
    struct CellIndex {
        int x, y;
    };

    // Cells of about `side`, unless the pieces would be listed in more than `limit` of them.
    bool Lay(const std::vector<Convex>& pieces, const Extent& bounds, float side, size_t limit) {
        origin = bounds.min;
        const Vec2 size = bounds.max - bounds.min;
        columns = std::clamp(static_cast<int>(size.x / side) + 1, 1, maxCells);
        rows = std::clamp(static_cast<int>(size.y / side) + 1, 1, maxCells);
        scale = {size.x > 0.0f ? static_cast<float>(columns) / size.x : 0.0f,
                 size.y > 0.0f ? static_cast<float>(rows) / size.y : 0.0f};

        size_t total = 0;
        for (const Convex& piece : pieces) {
            const auto [from, to] = CellsOf(piece.Bounds());
            total += static_cast<size_t>((to.x - from.x + 1) * (to.y - from.y + 1));
            if (total > limit) return false;
        }
        starts.assign(static_cast<size_t>(columns * rows) + 1, 0);
        for (const Convex& piece : pieces) {
            const auto [from, to] = CellsOf(piece.Bounds());
            for (int y = from.y; y <= to.y; ++y) {
                for (int x = from.x; x <= to.x; ++x) ++starts[Cell(x, y) + 1];
            }
        }
        for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
        members.resize(total);
        std::vector<int> filled(starts.begin(), starts.end() - 1);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto [from, to] = CellsOf(pieces[i].Bounds());
            for (int y = from.y; y <= to.y; ++y) {
                for (int x = from.x; x <= to.x; ++x)
                    members[filled[Cell(x, y)]++] = {static_cast<int>(i), pieces[i].Bounds()};
            }
        }
        lastVisit.assign(pieces.size(), 0);
        return true;
    }

    struct Member {
        int piece;
        Extent bounds;  // Of the piece, kept beside it to spare a look elsewhere.
    };

    static constexpr int maxCells = 1024;
    static constexpr size_t maxCellsPerPiece = 16;
    static constexpr size_t minMemberBudget = 1 << 15;
    // A few times the size of an actor's or a shot's colliders.
    static constexpr float fineSide = 4.0f;
    static constexpr float minSide = 1e-3f;

    // Never decreases along either axis, so that extents which overlap share a cell.
    CellIndex CellOf(Vec2 point) const {
        const Vec2 cell = (point - origin) * scale;
        const auto index = [](float at, int count) {
            return at > 0.0f ? static_cast<int>(std::min(at, static_cast<float>(count - 1))) : 0;
        };
        return {index(cell.x, columns), index(cell.y, rows)};
    }
    std::pair<CellIndex, CellIndex> CellsOf(const Extent& extent) const {
        return {CellOf(extent.min), CellOf(extent.max)};
    }
    int Cell(int x, int y) const { return y * columns + x; }

    Vec2 origin, scale;
    int columns = 1, rows = 1;
    std::vector<int> starts;      // Of each cell's members, and one past the last.
    std::vector<Member> members;  // Cell by cell.
    std::vector<uint32_t> lastVisit;
    uint32_t visit = 0;
};

using Probes::Grown;
using Probes::ReachOf;
using Probes::SegmentMeets;

constexpr float gridReach = Probes::reach;
// A cast whose bounds cover more cells than this walks the tree, which passes over the empty ones in a few steps.
constexpr int mostCellsCast = 64;

}  // namespace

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

    // The grid over the pieces, once it has been laid, if they suit one.
    PieceGrid* Grid() {
        if (pieces.size() <= few) return nullptr;
        if (gridState == GridState::Unbuilt) {
            grid.emplace();
            gridState = grid->Build(pieces, bounds) ? GridState::Built : GridState::Unfit;
        }
        return gridState == GridState::Built ? &*grid : nullptr;
    }

    bool AnyOverlaps(const Convex& shape) {
        const auto touches = [&](int i) { return pieces[i].Overlaps(shape); };
        if (pieces.size() > few) {
            if (Grid()) {
                const Extent shapeBounds = shape.Bounds();
                const Extent reach{shapeBounds.min - Vec2(gridReach, gridReach),
                                   shapeBounds.max + Vec2(gridReach, gridReach)};
                return reach.Overlaps(bounds) && grid->Any(reach, touches);
            }
        }
        const std::vector<int>& near = Near(shape.Bounds());
        return std::any_of(near.begin(), near.end(), touches);
    }

    // The first impact on the pieces. A short cast over a floor's walls reads the few cells under it, where a walk of
    // the pieces' tree, which mostly finds nothing, cost several times as much. Of two impacts at one distance the
    // one that the tree lists first has always won; the cells list the pieces in another order, so such a tie is
    // settled by the tree as before.
    std::optional<Impact> Cast(const Sweep& sweep) {
        const Vec2 end = sweep.End();
        const Extent reach = ReachOf(sweep);
        PieceGrid* cells = Grid();
        if (cells && cells->CellCount(reach) <= mostCellsCast) {
            if (!reach.Overlaps(bounds)) return std::nullopt;
            std::optional<Impact> first;
            bool tied = false;
            cells->Any(reach, [&](int i) {
                const Convex& piece = pieces[i];
                if (!SegmentMeets(Grown(piece.Bounds(), sweep.radius + gridReach), sweep.origin, end)) return false;
                const std::optional<Impact> impact = piece.Cast(sweep);
                if (!impact) return false;
                if (first && impact->distance == first->distance) {
                    tied = true;
                } else if (!first || impact->distance < first->distance) {
                    first = impact;
                    tied = false;
                }
                return false;
            });
            if (!tied) return first;
        }
        return CastByTree(sweep);
    }

    bool Meets(const Sweep& sweep) {
        const Extent reach = ReachOf(sweep);
        const auto meets = [&](int i) { return pieces[i].Cast(sweep).has_value(); };
        PieceGrid* cells = Grid();
        if (cells && cells->CellCount(reach) <= mostCellsCast) {
            return reach.Overlaps(bounds) && cells->Any(reach, [&](int i) {
                return SegmentMeets(Grown(pieces[i].Bounds(), sweep.radius + gridReach), sweep.origin, sweep.End()) &&
                       meets(i);
            });
        }
        const std::vector<int>& near = Near(sweep);
        return std::any_of(near.begin(), near.end(), meets);
    }

    std::optional<Impact> CastByTree(const Sweep& sweep) {
        std::optional<Impact> first;
        for (int i : Near(sweep)) {
            const std::optional<Impact> impact = pieces[i].Cast(sweep);
            if (impact && (!first || impact->distance < first->distance)) first = impact;
        }
        return first;
    }

    void Index() {
        tree.emplace();
        for (size_t i = 0; i < pieces.size(); ++i) tree->Add(static_cast<int>(i), pieces[i].Bounds());
    }

    // Forgets what was built over the old pieces.
    void Reset() {
        tree.reset();
        grid.reset();
        gridState = GridState::Unbuilt;
        pieces.clear();
    }

    enum class GridState { Unbuilt, Built, Unfit };

    std::vector<Convex> pieces;
    Extent bounds;  // Of all the pieces.
    std::optional<ExtentTree> tree;
    std::optional<PieceGrid> grid;
    GridState gridState = GridState::Unbuilt;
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
    many.reset();
}

// Most colliders that move are circles, made anew at every step: one made elsewhere and copied in here had its copy
// wait for the stores that made it.
void Figure::SetCircle(Vec2 center, float radius) {
    count = 1;
    only = Convex::Circle(center, radius);
    many.reset();
}

void Figure::Set(std::span<const Convex> localPieces, const Affine& placement) {
    if (localPieces.empty()) return Clear();
    if (!many) many = std::make_unique<Many>();
    many->Reset();
    for (const Convex& piece : localPieces) {
        std::array<Vec2, 4> corners = piece.Corners();
        for (Vec2& corner : corners) corner = placement.Point(corner);
        many->pieces.push_back(Convex::Quadrangle(corners));
    }
    count = many->pieces.size();
    Extent& bounds = many->bounds;
    bounds = many->pieces[0].Bounds();
    for (const Convex& piece : many->pieces) bounds = bounds.Joined(piece.Bounds());
}

const Extent& Figure::ManyBounds() const { return many->bounds; }

std::span<const Convex> Figure::Pieces() const { return {many ? many->pieces.data() : &only, count}; }

bool Figure::Overlaps(const Convex& shape) const {
    if (!many) return count > 0 && only.Overlaps(shape);
    return many->AnyOverlaps(shape);
}

bool Figure::Overlaps(const Figure& other) const {
    if (!Bounds().Overlaps(other.Bounds())) return false;
    if (!many && !other.many) return count > 0 && other.count > 0 && only.Overlaps(other.only);
    if (count < other.count) return other.Overlaps(*this);
    const std::span<const Convex> fewer = other.Pieces();
    return std::any_of(fewer.begin(), fewer.end(), [this](const Convex& piece) { return Overlaps(piece); });
}

bool Figure::Meets(const Sweep& sweep) const {
    if (!many) return count > 0 && only.Cast(sweep).has_value();
    return many->Meets(sweep);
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
    return many->Cast(sweep);
}
