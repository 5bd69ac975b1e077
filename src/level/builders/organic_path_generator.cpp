/*
 * Scatters irregular paths over bare floor and then picks the tile shape of each path cell. For
 * each candidate tile a path kind is drawn by weight, and a PathCarver tries to grow one path from
 * there by recursion. Carving writes to the tiles at once, because its own checks and those of
 * later paths ask the grid which cells are path already. A path that ends too small is undone. The
 * shapes are set last, when all paths are in place.
 */
#include "level/builders/organic_path_generator.h"

#include <bit>

#include "core/grid_types.h"
#include "core/util/weighted_randomizer.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/tile_mappings.h"
#include "level/tilesets/tile_set.h"

namespace {

constexpr IntVec2 north{-1, 0}, south{1, 0}, east{0, 1}, west{0, -1};
constexpr IntVec2 seedBlock[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

// A step carves the cell ahead and the one beside that, in front of a cell and its neighbour that are path already.
struct Step {
    IntVec2 ahead, aside;
};
constexpr Step steps[] = {{north, west}, {north, east}, {south, west}, {south, east},
                          {east, north}, {east, south}, {west, north}, {west, south}};

// By the number of path cells around the two new ones.
float StopChance(int neighbours) {
    // The sum covers both new cells, so a path cell that touches both counts twice. The pair
    // behind a step alone gives 4, a chance of 0.1 to stop. Sums from 9 up use 0.2.
    constexpr float chances[] = {1, 1, 0.2f, 0.2f, 0.1f, 0.1f, 0.1f, 0.3f, 0.4f};
    return neighbours < std::ssize(chances) ? chances[neighbours] : 0.2f;
}

bool IsCovered(const Tile& tile) { return tile.obstacle || tile.pitOverrideType != Tile::FloorType::None; }
bool IsBareFloor(const Tile& tile) { return tile.IsFloor() && !IsCovered(tile) && !tile.HasFloorDoodad(); }

// One path, from its seed on.
class PathCarver {
public:
    PathCarver(const TileGrid& grid, const PathTileSet& kind, IntVec2 seed) : grid(grid), kind(kind), seed(seed) {}

    // Its cells in the order of carving; none if it found no room.
    std::vector<IntVec2> Carve() {
        if (!SeedFits()) return {};
        for (IntVec2 offset : seedBlock) Mark(seed + offset);
        // Growth starts from this one cell of the block. If its first step is impossible or
        // dropped, the path stays at its four seed cells, as the other three are reached only
        // through the recursion.
        CarveNewPath(seed);
        if (std::ssize(cells) < kind.minTileCount) TakeBack();
        return std::move(cells);
    }

private:
    template <class Test>
    int CountAround(IntVec2 cell, Test test) const {
        // CheckAdjacentTiles answers with one flag for each neighbour that passes, so the number
        // of set bits is the number of neighbours.
        return std::popcount(static_cast<unsigned>(grid.CheckAdjacentTiles(cell.x, cell.y, test)));
    }
    template <class Test>
    bool AllAround(IntVec2 cell, Test test) const {
        return CountAround(cell, test) == std::ssize(neighbourSteps);
    }

    bool IsPath(IntVec2 cell) const { return grid.Holds(cell.x, cell.y, &Tile::IsPath); }
    bool TouchesOtherKind(IntVec2 cell) const {
        return CountAround(cell,
                           [this](const Tile& tile) { return tile.IsPath() && tile.PathTileSetID() != kind.name; }) > 0;
    }
    // All floor around it, and no pit two steps away either.
    bool HasRoom(IntVec2 cell) const {
        return AllAround(cell, &Tile::IsFloor) && std::ranges::none_of(neighbourSteps, [&](const NeighbourStep& step) {
                   return grid.Holds(cell.x + 2 * step.offset.x, cell.y + 2 * step.offset.y, &Tile::IsPit);
               });
    }
    bool IsFree(IntVec2 cell) const { return !IsPath(cell) && !IsCovered(*grid.Find(cell)) && HasRoom(cell); }
    // A path that met only one of two cells would leave a notch that no tile draws.
    bool LinesUp(IntVec2 first, IntVec2 second, IntVec2 direction) const {
        return IsPath(first + direction) == IsPath(second + direction);
    }

    bool SeedFits() const {
        const bool isClear = std::ranges::all_of(seedBlock, [this](IntVec2 offset) {
            const IntVec2 cell = seed + offset;
            return AllAround(cell, IsBareFloor) && HasRoom(cell) && !TouchesOtherKind(cell);
        });
        // The corner opposite the seed. From these two corners the checks below cover the four
        // sides of the block: top, left, bottom and right.
        const IntVec2 last = seed + south + east;
        return isClear && LinesUp(seed, seed + east, north) && LinesUp(seed, seed + south, west) &&
               LinesUp(last, last + west, south) && LinesUp(last, last + north, east);
    }

    bool CanGrowFrom(IntVec2 cell) const {
        // The count is tested before a step that adds two cells, so with a maxTileCount of 9 a
        // path of 8 cells may still grow to 10. The distance is that of the cell grown from, so
        // new cells can lie slightly further out.
        return std::ssize(cells) < kind.maxTileCount && IsPath(cell) && IsBareFloor(*grid.Find(cell)) &&
               AllAround(cell, [](const Tile& tile) { return tile.IsFloor() && !tile.HasFloorDoodad(); }) &&
               IntVec2::Distance(cell, seed) < kind.maxDistFromSeed;
    }

    std::optional<Step> ChooseStep(IntVec2 cell) const {
        std::vector<Step> possible;
        for (const Step& step : steps) {
            if (IsPath(cell + step.aside) && IsFree(cell + step.ahead) && IsFree(cell + step.ahead + step.aside))
                possible.push_back(step);
        }
        return possible.empty() ? std::nullopt : std::optional(Random::Of(Purpose::Dressing).Pick(possible));
    }

    bool KeepsShape(IntVec2 first, IntVec2 second, Step step) const {
        // Looks at the cells on both flanks of the new pair. From (5, 5) with ahead (1, 0) and
        // aside (0, 1), the pair is (6, 5) and (6, 6). The step is dropped if (6, 4) is path but
        // (5, 4) is not, or (6, 7) but not (5, 7). LinesUp compares (7, 5) with (7, 6).
        const auto leavesNotch = [&](IntVec2 outer) { return IsPath(outer) && !IsPath(outer - step.ahead); };
        return !TouchesOtherKind(first) && !TouchesOtherKind(second) && LinesUp(first, second, step.ahead) &&
               !leavesNotch(first - step.aside) && !leavesNotch(second + step.aside);
    }

    void CarveNewPath(IntVec2 cell) {
        const std::optional<Step> step = CanGrowFrom(cell) ? ChooseStep(cell) : std::nullopt;
        if (!step) return;
        const IntVec2 first = cell + step->ahead, second = first + step->aside;
        // A step that fails here is not replaced by another possible one; this call just ends. The
        // cell may get a new try when the recursion comes back to it from a neighbour.
        if (!KeepsShape(first, second, *step)) return;
        if (Random::Of(Purpose::Dressing).Value() <
            StopChance(CountAround(first, &Tile::IsPath) + CountAround(second, &Tile::IsPath)))
            return;
        Mark(first);
        Mark(second);
        // Goes on from the cells around the old one, which include the new pair; those that are
        // not path return at once. The recursion ends because each call that gets this far has
        // added two cells, and CanGrowFrom stops at maxTileCount.
        for (int row = -1; row <= 1; ++row) {
            for (int col = -1; col <= 1; ++col) {
                if (row != 0 || col != 0) CarveNewPath(cell + IntVec2(row, col));
            }
        }
    }

    void Mark(IntVec2 cell) {
        Tile& tile = *grid.Find(cell);
        if (!tile.IsPath()) newTiles.push_back(&tile);
        // Center only stands for "is path" while carving; SetFloorTypes puts the final shape here
        // later. The grid is const, but the tiles that Find gives can be changed.
        tile.path = Tile::FloorType::Center;
        tile.terrainMaterial = kind.terrainMaterial;
        tile.SetPathTileSetID(kind.name);
        cells.push_back(cell);
    }

    void TakeBack() {
        cells.clear();
        for (Tile* tile : newTiles) {
            tile->path = Tile::FloorType::None;
            tile->terrainMaterial = Tile::TerrainMaterial::Stone;
            tile->SetPathTileSetID({});
        }
    }

    const TileGrid& grid;
    const PathTileSet& kind;
    IntVec2 seed;
    std::vector<IntVec2> cells;
    std::vector<Tile*> newTiles;  // A seed may overlap an earlier path, which must keep its cells.
};

using Paths = std::vector<std::vector<IntVec2>>;

// A cell's shape depends on which of its neighbours are path, and a later path may join an earlier
// one, so this must wait until the last path is carved.
void SetFloorTypes(const TileGrid& grid, const Paths& paths) {
    for (const std::vector<IntVec2>& path : paths) {
        for (IntVec2 cell : path) grid.Find(cell)->path = grid.GetFloorType(cell.x, cell.y, &Tile::IsPath);
    }
}

}  // namespace

void OrganicPathGenerator::GenerateOrganicPaths(const TileGrid& tileGrid, const TileSet& tileSet) {
    WeightedRandomizer<const PathTileSet*> kinds;
    // The randomizer keeps the address of each kind, so the loop must bind by reference, and the
    // tile set must outlive `kinds`.
    for (const auto& [name, kind] : tileSet.pathTileSets) kinds.Add(&kind, kind.weight);
    if (kinds.WeightedRange() == 0) return;

    Paths paths;
    tileGrid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!IsBareFloor(tile) || tile.IsPath()) return;
        const auto* drawn = kinds.GetRandomItem(Random::Of(Purpose::Dressing));
        if (!drawn || Random::Of(Purpose::Dressing).Value() > drawn->item->newPathSpawnChance) return;
        const auto isTooClose = [&](const std::vector<IntVec2>& path) {
            // The front of a path is its seed, so this is the distance between seeds, not between
            // the nearest cells. The limit is that of the kind just drawn, whatever the kind of
            // the other path.
            return IntVec2::Distance(path.front(), {row, col}) < static_cast<float>(drawn->item->minPathDist);
        };
        if (std::ranges::any_of(paths, isTooClose)) return;
        std::vector<IntVec2> path = PathCarver(tileGrid, *drawn->item, {row, col}).Carve();
        if (!path.empty()) paths.push_back(std::move(path));
    });
    SetFloorTypes(tileGrid, paths);
}
