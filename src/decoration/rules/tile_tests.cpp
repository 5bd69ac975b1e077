/*
 * Answers, for one footprint cell at a time, the questions that decoration rules ask of the tile
 * grid. The tests of a single cell look up its tile and fail where there is none. AdjTileTest
 * instead walks outwards along rays that PlanRays has worked out beforehand, and a composite hands
 * the same cell to its members and joins their answers.
 */
#include "decoration/rules/tile_tests.h"

#include <span>

#include "core/directions.h"
#include "core/grid_types.h"
#include "core/util/collections.h"
#include "decoration/rules/grid_test.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"

namespace {

struct RayDirection {
    MapOrdinalDirections direction;
    // x counts rows and y counts columns, so {1, 0} is one row south.
    IntVec2 step;
    int OrdinalMagnitude::*field;
};

// Rays are asked in this order. It matters when trueForInvalidTiles is set: a missing tile on an
// early ray passes the rule before a later ray can fail it.
constexpr RayDirection everyRay[] = {{MapOrdinalDirections::South, {1, 0}, &OrdinalMagnitude::south},
                                     {MapOrdinalDirections::North, {-1, 0}, &OrdinalMagnitude::north},
                                     {MapOrdinalDirections::West, {0, -1}, &OrdinalMagnitude::west},
                                     {MapOrdinalDirections::East, {0, 1}, &OrdinalMagnitude::east},
                                     {MapOrdinalDirections::SouthWest, {1, -1}, &OrdinalMagnitude::southWest},
                                     {MapOrdinalDirections::SouthEast, {1, 1}, &OrdinalMagnitude::southEast},
                                     {MapOrdinalDirections::NorthWest, {-1, -1}, &OrdinalMagnitude::northWest},
                                     {MapOrdinalDirections::NorthEast, {-1, 1}, &OrdinalMagnitude::northEast}};

}  // namespace

bool HasDoodadTest::InternalTest(const TileGrid& grid, const FootprintCell& cell) const {
    const Tile* tile = grid.Find(cell.row, cell.col);
    if (!tile) return false;
    // Without this case the empty list would pass for every tile, since all_of holds for no
    // elements.
    if (tileLayerNames.empty()) return tile->HasDoodad() == hasDoodad;
    return std::ranges::all_of(tileLayerNames,
                               [&](TileLayer layer) { return tile->layers[layer].hasDoodad == hasDoodad; });
}

bool RoomStubTest::InternalTest(const TileGrid& grid, const FootprintCell& cell) const {
    const Tile* tile = grid.Find(cell.row, cell.col);
    return tile && tile->roomStub && tile->roomStub->type == type;
}

bool TileSetIDTest::InternalTest(const TileGrid& grid, const FootprintCell& cell) const {
    const Tile* tile = grid.Find(cell.row, cell.col);
    return tile && std::ranges::any_of(tileLayerNames, [&](TileLayer layer) {
               return Contains(tileSetIDs, tile->layers[layer].tileSetID);
           });
}

// Each ray's first cell, step and length are found once, rather than from the directions at every question.
void AdjTileTest::PlanRays() {
    rayCount = 0;
    for (const auto& [direction, step, field] : everyRay) {
        // A length below 1 drops the ray. With no rays left, InternalTest passes.
        if (!HasFlag(testDirs, direction) || ordMag.*field < 1) continue;
        const int skipped = ordOffset.*field;
        // Length 2 and offset 1 give first = 2 and last = 3.
        rays[static_cast<size_t>(rayCount++)] = {step, skipped + 1, skipped + ordMag.*field};
    }
}

AdjTileTest AdjTileTest::Skipping(int offset) const {
    AdjTileTest skipping = *this;
    skipping.ordOffset = OrdinalMagnitude(offset);
    // The copy still holds the rays of the old offset.
    skipping.PlanRays();
    return skipping;
}

bool AdjTileTest::InternalTest(const TileGrid& grid, const FootprintCell& cell) const {
    const auto walk = [&](auto passes) {
        for (const Ray& ray : std::span(rays).first(static_cast<size_t>(rayCount))) {
            for (int distance = ray.first; distance <= ray.last; ++distance) {
                const Tile* tile = grid.Find(cell.row + distance * ray.step.x, cell.col + distance * ray.step.y);
                if (!tile) return trueForInvalidTiles;
                if (!passes(*tile)) return false;
            }
        }
        return true;
    };
    if (plainFunc) return walk(plainFunc);
    return walk([this](const Tile& tile) { return testFunc(tile); });
}

bool CompositeTileGridTest::InternalTest(const TileGrid& grid, const FootprintCell& cell) const {
    const auto holds = [&](const TileRule& test) { return test->InternalTest(grid, cell); };
    // With no members, any_of fails and all_of passes.
    return passIfAnyTrue ? std::ranges::any_of(tests, holds) : std::ranges::all_of(tests, holds);
}
