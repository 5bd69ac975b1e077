#include "playtest/bot/route.h"

#include <queue>
#include <unordered_map>

#include "core/collisions.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "rooms/portals/portal.h"

namespace {

constexpr float cellSize = 0.5f, bodyRadius = 0.4f, arrivalDistance = 0.4f;
constexpr float pitCost = 30, smashCost = 6;
// The most cells of pit in a row that a dash carries a walker over: the four cells of a hallway's pit, with the body's
// reach at either brink. A wider pit is no way across, however much shorter than the way round.
constexpr int longestLeap = 10;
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

// A cell, and how many cells of pit the walker has crossed in a row to stand there.
struct Step {
    Cell cell;
    int pitsInARow = 0;

    int64_t Key() const { return cell.Key() * (longestLeap + 1) + pitsInARow; }
    auto operator<=>(const Step&) const = default;
};

struct Ground {
    float costToEnter = 0;
    bool isPit = false;
};

struct Visit {
    float costSoFar = Math::Infinity;
    Step from;
};

// A teleporter carries whoever steps on it across the floor, away from where the way was going.
bool NearATeleporter(Vec2 centre, float radius) {
    static const LayerMask detectors = Layer("PlayerDetector");
    const std::vector<Ref<Collider>> found = Physics::OverlapCircleAll(centre, radius, detectors);
    return std::ranges::any_of(found, [](const Ref<Collider>& collider) { return bool(collider->Get<Portal>()); });
}

Ground GroundAt(Cell cell) {
    const Vec2 centre = cell.Centre();
    const bool nearATeleporter = NearATeleporter(centre, bodyRadius + teleporterBerth);
    if (Physics::OverlapCircle(centre, bodyRadius, ChaosCollisions::layerAllWallAndObst) ||
        (nearATeleporter && NearATeleporter(centre, bodyRadius)))
        return {Math::Infinity};
    const float berth = nearATeleporter ? berthCost : 0;
    if (Physics::OverlapCircle(centre, bodyRadius, ChaosCollisions::layerPit)) return {pitCost + berth, true};
    return {(Physics::OverlapCircle(centre, bodyRadius, ChaosCollisions::layerDestructible) ? smashCost : 1) + berth};
}

}  // namespace

bool Route::Plan(Vec2 from, Vec2 goal, float reach) {
    const Step start{Cell::At(from)};
    const auto remaining = [&](const Step& step) { return Distance(step.cell.Centre(), goal); };
    std::unordered_map<int64_t, Ground> grounds;
    std::unordered_map<int64_t, Visit> visits{{start.Key(), {0, start}}};
    std::priority_queue<std::pair<float, Step>, std::vector<std::pair<float, Step>>, std::greater<>> open;
    open.emplace(0.0f, start);

    Step nearest = start;
    while (!open.empty() && remaining(nearest) > reach && visits.size() < maxCells) {
        const Step step = open.top().second;
        open.pop();
        if (remaining(step) < remaining(nearest)) nearest = step;
        const float costSoFar = visits[step.Key()].costSoFar;
        const Cell& cell = step.cell;
        for (const Cell next :
             {Cell{cell.x + 1, cell.y}, {cell.x - 1, cell.y}, {cell.x, cell.y + 1}, {cell.x, cell.y - 1}}) {
            const auto [found, isNew] = grounds.try_emplace(next.Key());
            if (isNew) found->second = GroundAt(next);
            const Ground& ground = found->second;
            const Step onward{next, ground.isPit ? step.pitsInARow + 1 : 0};
            if (onward.pitsInARow > longestLeap) continue;
            Visit& visit = visits[onward.Key()];
            if (costSoFar + ground.costToEnter >= visit.costSoFar) continue;
            visit.costSoFar = costSoFar + ground.costToEnter;
            visit.from = step;
            open.emplace(visit.costSoFar + remaining(onward) / cellSize, onward);
        }
    }

    points.clear();
    for (Step step = nearest; step != start; step = visits[step.Key()].from) points.push_front(step.cell.Centre());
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
