/*
 * Crops a grid to its used part, finds groups of touching tiles and the tiles around them, and
 * marks the tiles on which obstacles stand. Groups come from a flood fill in all eight directions,
 * and outlines are built from the finished groups. Trim returns copies of the tiles, while
 * MarkObstacles changes the grid's own.
 */
#include "level/grid/tile_grid_extension.h"
#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"

#include <set>

namespace {

using Group = TileGridExtension::Group;

// A cell is marked as reached when it is queued, so it is queued once. A tile without passing
// neighbours is not listed, so a lone one gives an empty group.
Group FindConnectedTiles(const TileGrid& grid, IntVec2 first, const TileGridExtension::Test& test, BoolGrid& reached) {
    Group members;
    std::vector<IntVec2> queue = {first};
    reached(first.x, first.y) = true;
    for (size_t next = 0; next < queue.size(); ++next) {
        // A copy, as push_back below may move the queue's storage.
        const IntVec2 cell = queue[next];
        const MapOrdinalDirections passing = grid.CheckAdjacentTiles(cell.x, cell.y, test);
        if (passing != MapOrdinalDirections::None) members.emplace_back(cell.x, cell.y, passing);
        for (const auto& [direction, offset] : neighbourSteps) {
            const IntVec2 other = cell + offset;
            // The flag is tested first: a passing neighbour lies inside the grid, while `reached`
            // throws for a cell outside.
            if (HasFlag(passing, direction) && !std::exchange(reached(other.x, other.y), true)) queue.push_back(other);
        }
    }
    return members;
}

// With members at (2, 2) and (2, 3), a tile at (1, 2) is listed once, with South and SouthEast,
// the directions back to the group.
Group OutlineOf(const TileGrid& grid, const Group& group) {
    std::set<IntVec2> members, listed;
    for (const Vec2WithDir& member : group) members.insert(IntVec2::Floor(member.position));
    Group outline;
    for (const Vec2WithDir& member : group) {
        for (const NeighbourStep& step : neighbourSteps) {
            const IntVec2 cell = IntVec2::Floor(member.position) + step.offset;
            if (!grid.Find(cell) || members.contains(cell) || !listed.insert(cell).second) continue;
            Vec2WithDir& entry = outline.emplace_back(cell.x, cell.y, MapOrdinalDirections::None);
            for (const auto& [direction, offset] : neighbourSteps) {
                if (members.contains(cell + offset)) entry.directions |= direction;
            }
        }
    }
    return outline;
}

}  // namespace

TileGrid TileGridExtension::Trim(const TileGrid& grid, bool trimNullOnly) {
    Log::Info(" TileGridExtension  Trim ");
    IntVec2 first(grid.RowCount(), grid.ColCount()), last(-1, -1);
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!trimNullOnly && !tile.IsFloorOrPit()) return;
        first = {std::min(first.x, row), std::min(first.y, col)};
        last = {std::max(last.x, row), std::max(last.y, col)};
    });
    // Still -1 if no tile counted.
    if (last.x < 0) return {};
    const TileGridSection kept(grid, first.x, first.y, last.x - first.x + 1, last.y - first.y + 1);
    // The section shares the source's cells; this copy has its own, with places from (0, 0) and no
    // layers.
    return TileGrid(kept);
}

std::vector<Group> TileGridExtension::GetConnectedTileGroups(const TileGrid& grid, const Test& groupTest) {
    std::vector<Group> groups;
    // Shared by all searches, so a tile reached in one group does not start another.
    BoolGrid reached(grid.RowCount(), grid.ColCount());
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!reached(row, col) && groupTest(tile))
            groups.push_back(FindConnectedTiles(grid, {row, col}, groupTest, reached));
    });
    return groups;
}

std::pair<std::vector<Group>, std::vector<Group>> TileGridExtension::GetConnectedTileGroupOutlines(
    const TileGrid& grid, const Test& groupTest) {
    std::vector<Group> groups = GetConnectedTileGroups(grid, groupTest), outlines;
    // Keeps each outline at the index of its group.
    for (const Group& group : groups) outlines.push_back(OutlineOf(grid, group));
    return {std::move(groups), std::move(outlines)};
}

void TileGridExtension::MarkObstacles(const TileGrid& grid, const SceneObject* parentObject) {
    const Vec2 origin = parentObject ? parentObject->Position() : Vec2::Zero;
    for (const Ref<SceneObject>& obstacle : Scenes::FindAllWithTag("Obstacle")) {
        // With the parent at (10, 5), an obstacle at (12.5, 3.5) is at (2.5, -1.5) locally, which
        // is row 1, column 2. One outside the grid is passed over.
        if (Tile* tile = grid.Find(CellAt(obstacle->Position() - origin))) tile->obstacle = true;
    }
}
