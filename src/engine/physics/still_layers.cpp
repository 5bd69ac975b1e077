#include "engine/physics/still_layers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/geometry/probes.h"
#include "engine/physics/physics.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/physics_world.h"

namespace {

// About the length of a walking map's longest lines, so that most of its questions read one to four cells.
constexpr float side = 8.0f;
// A floor spans some hundreds of units; beyond this many cells each way the cells grow.
constexpr int mostCells = 1024;

}  // namespace

// Most questions come while nothing anywhere has changed since the last one, and the world's latest change says so at
// once, where the layers' own numbers would first catch up with every move and then read each layer's.
uint64_t StillLayers::Refresh() {
    if (filed && settled != 0 && PhysicsWorld::Get().SettledChange() == settled) return changes;
    const uint64_t now = Physics::Changes(layers);
    if (!filed || now != changes) File();
    changes = now;
    filed = true;
    settled = PhysicsWorld::Get().SettledChange();
    return now;
}

void StillLayers::File() {
    pieces.clear();
    ColliderIndex& index = PhysicsWorld::Get().CurrentIndex();
    constexpr float everywhere = std::numeric_limits<float>::max();
    for (const int slot : index.Near(Extent{{-everywhere, -everywhere}, {everywhere, everywhere}}, layers)) {
        const std::span<const Convex> own = index.At(slot).figure.Pieces();
        pieces.insert(pieces.end(), own.begin(), own.end());
    }
    members.clear();
    starts.assign(2, 0);
    columns = rows = 1;
    lastVisit.assign(pieces.size(), 0);
    visit = 0;
    if (pieces.empty()) return;

    Extent bounds = pieces.front().Bounds();
    for (const Convex& piece : pieces) bounds = bounds.Joined(piece.Bounds());
    origin = bounds.min;
    const Vec2 size = bounds.max - bounds.min;
    columns = std::clamp(static_cast<int>(size.x / side) + 1, 1, mostCells);
    rows = std::clamp(static_cast<int>(size.y / side) + 1, 1, mostCells);
    cellScale = {size.x > 0.0f ? static_cast<float>(columns) / size.x : 0.0f,
                 size.y > 0.0f ? static_cast<float>(rows) / size.y : 0.0f};
    cellSize = {size.x / static_cast<float>(columns), size.y / static_cast<float>(rows)};

    starts.assign(static_cast<size_t>(columns * rows) + 1, 0);
    const auto eachCell = [this](const Extent& extent, auto visitCell) {
        const Cells cells = CellsOf(extent);
        for (int y = cells.fromY; y <= cells.toY; ++y) {
            for (int x = cells.fromX; x <= cells.toX; ++x) visitCell(y * columns + x);
        }
    };
    for (const Convex& piece : pieces) eachCell(piece.Bounds(), [&](int cell) { ++starts[cell + 1]; });
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    members.resize(static_cast<size_t>(starts.back()));
    std::vector<int> filled(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Extent pieceBounds = pieces[i].Bounds();
        eachCell(pieceBounds, [&](int cell) { members[filled[cell]++] = {static_cast<int>(i), pieceBounds}; });
    }
}

// Never decreases along either axis, so that extents which overlap share a cell.
StillLayers::Cells StillLayers::CellsOf(const Extent& extent) const {
    const auto index = [](float at, int count) {
        return at > 0.0f ? static_cast<int>(std::min(at, static_cast<float>(count - 1))) : 0;
    };
    const Vec2 low = (extent.min - origin) * cellScale, high = (extent.max - origin) * cellScale;
    return {index(low.x, columns), index(low.y, rows), index(high.x, columns), index(high.y, rows)};
}

template <class CellPasses, class Test>
bool StillLayers::Any(const Extent& extent, CellPasses cellPasses, Test test) {
    const Cells cells = CellsOf(extent);
    if (++visit == 0) {
        std::ranges::fill(lastVisit, 0);
        visit = 1;
    }
    for (int y = cells.fromY; y <= cells.toY; ++y) {
        for (int x = cells.fromX; x <= cells.toX; ++x) {
            if (!cellPasses(x, y)) continue;
            const int cell = y * columns + x;
            for (int m = starts[cell]; m < starts[cell + 1]; ++m) {
                const Member& member = members[m];
                if (!member.bounds.Overlaps(extent) || std::exchange(lastVisit[member.piece], visit) == visit) continue;
                if (test(pieces[member.piece])) return true;
            }
        }
    }
    return false;
}

// Each piece that the line meets meets it in a cell that the piece is filed in, so the cells that the line passes by
// far are passed over.
bool StillLayers::LineIsClear(Vec2 from, Vec2 to) {
    Refresh();
    if (pieces.empty()) return true;
    const Sweep sweep = Probes::LineSweep(from, to);
    const Vec2 end = sweep.End();
    const auto passes = [&](int x, int y) {
        const Vec2 corner = origin + Vec2(static_cast<float>(x) * cellSize.x, static_cast<float>(y) * cellSize.y);
        const Extent cell{corner, corner + cellSize};
        return Probes::SegmentMeets(Probes::Grown(cell, Probes::reach), sweep.origin, end);
    };
    return !Any(Probes::ReachOf(sweep), passes, [&](const Convex& piece) {
        return Probes::SegmentMeets(Probes::Grown(piece.Bounds(), Probes::reach), sweep.origin, end) &&
               piece.Cast(sweep).has_value();
    });
}

bool StillLayers::CircleIsClear(Vec2 center, float radius) {
    Refresh();
    if (pieces.empty()) return true;
    const Convex circle = Convex::Circle(center, std::max(radius, 0.0f));
    return !Any(
        Probes::Grown(circle.Bounds(), Probes::reach), [](int, int) { return true; },
        [&](const Convex& piece) { return piece.Overlaps(circle); });
}
