#include "playtest/bot/route.h"

#include <queue>
#include <unordered_map>

#include "core/collisions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "rooms/portals/portal.h"

namespace {

constexpr float cellSize = 0.5f, bodyRadius = 0.4f, arrivalDistance = 0.4f;
constexpr float pitCost = 30, smashCost = 6;
// A walker cuts corners and is jostled, so it keeps this much further off a teleporter than its body needs, at a cost
// as of crossing a pit.
constexpr float teleporterBerth = 0.6f, berthCost = 30;
// Further than this from the next point of its way, a walker is on it no longer.
constexpr float strayDistance = 3;
constexpr size_t maxCells = 120000;

struct Cell {
    int x = 0, y = 0;

    static Cell At(Vec2 position) {
        return {Math::RoundToInt(position.x / cellSize), Math::RoundToInt(position.y / cellSize)};
    }
    Vec2 Centre() const { return Vec2(static_cast<float>(x), static_cast<float>(y)) * cellSize; }
    int64_t Key() const { return int64_t{x} * (1 << 20) + y; }
    auto operator<=>(const Cell&) const = default;
};

struct Visit {
    float costToEnter = 0;
    float costSoFar = Math::Infinity;
    Cell from;
};

// A teleporter carries whoever steps on it across the floor, away from where the way was going.
bool NearATeleporter(Vec2 centre, float radius) {
    static const LayerMask detectors = Layer("PlayerDetector");
    const std::vector<Ref<Collider>> found = Physics::OverlapCircleAll(centre, radius, detectors);
    return std::ranges::any_of(found, [](const Ref<Collider>& collider) { return bool(collider->Get<Portal>()); });
}

float CostToEnter(Cell cell) {
    const Vec2 centre = cell.Centre();
    const bool nearATeleporter = NearATeleporter(centre, bodyRadius + teleporterBerth);
    if (Physics::OverlapCircle(centre, bodyRadius, ChaosCollisions::layerAllWallAndObst) ||
        (nearATeleporter && NearATeleporter(centre, bodyRadius)))
        return Math::Infinity;
    const float berth = nearATeleporter ? berthCost : 0;
    if (Physics::OverlapCircle(centre, bodyRadius, ChaosCollisions::layerPit)) return pitCost + berth;
    return (Physics::OverlapCircle(centre, bodyRadius, ChaosCollisions::layerDestructible) ? smashCost : 1) + berth;
}

}  // namespace

bool Route::Plan(Vec2 from, Vec2 goal, float reach) {
    const Cell start = Cell::At(from);
    const auto remaining = [&](Cell cell) { return Distance(cell.Centre(), goal); };
    std::unordered_map<int64_t, Visit> visits{{start.Key(), {1, 0, start}}};
    std::priority_queue<std::pair<float, Cell>, std::vector<std::pair<float, Cell>>, std::greater<>> open;
    open.emplace(0.0f, start);

    Cell nearest = start;
    while (!open.empty() && remaining(nearest) > reach && visits.size() < maxCells) {
        const Cell cell = open.top().second;
        open.pop();
        if (remaining(cell) < remaining(nearest)) nearest = cell;
        const float costSoFar = visits[cell.Key()].costSoFar;
        for (const Cell next :
             {Cell{cell.x + 1, cell.y}, {cell.x - 1, cell.y}, {cell.x, cell.y + 1}, {cell.x, cell.y - 1}}) {
            const auto [entry, isNew] = visits.try_emplace(next.Key());
            Visit& visit = entry->second;
            if (isNew) visit.costToEnter = CostToEnter(next);
            if (costSoFar + visit.costToEnter >= visit.costSoFar) continue;
            visit.costSoFar = costSoFar + visit.costToEnter;
            visit.from = cell;
            open.emplace(visit.costSoFar + remaining(next) / cellSize, next);
        }
    }

    points.clear();
    for (Cell cell = nearest; cell != start; cell = visits[cell.Key()].from) points.push_front(cell.Centre());
    return remaining(nearest) <= reach;
}

float Route::Length() const { return static_cast<float>(points.size()) * cellSize; }

Vec2 Route::Heading(Vec2 position) {
    // A dash may have carried it past several points.
    constexpr size_t lookAhead = 12;
    for (size_t i = std::min(points.size(), lookAhead); i-- > 0;) {
        if (Distance(points[i], position) > arrivalDistance) continue;
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        break;
    }
    return points.empty() ? Vec2::Zero : (points.front() - position).Normalized();
}

bool Route::TouchesATeleporter(Vec2 position) { return NearATeleporter(position, bodyRadius); }

bool Route::Lost(Vec2 position) const { return !points.empty() && Distance(points.front(), position) > strayDistance; }
