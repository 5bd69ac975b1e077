/*
 * Chooses an edge piece for each cell on the border between visible terrain and solid ground, and
 * spreads black outwards from it. A cell's piece follows from whether it is visible terrain itself
 * and which of five neighbours are; overlays already set play no part, so the grid can be changed
 * while it is scanned. The two GenerateOverlay versions share OverlayRow and differ only in the
 * waits between rows. Maps without a grid take the same decision through GetOverlayTypeBase, but
 * get no black.
 */
#include "level/builders/overlay_generator.h"

#include <algorithm>

#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/scene/routine.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/tile_set.h"

namespace {

using enum Tile::OverlayType;

// The terrains over which an overlay is drawn.
constexpr std::initializer_list<Tile::TerrainType> validTerrainTypes = {
    Tile::TerrainType::Floor, Tile::TerrainType::Pit, Tile::TerrainType::Wall};

// The visible neighbours that decide a cell's overlay; those to the north never do.
struct Neighbours {
    bool west, east, south, southWest, southEast;

    bool IsTopOfWall() const { return south && (southWest || southEast) && !west && !east; }
};

Tile::OverlayType OverVisibleTerrain(Neighbours has) {
    if (has.south) return has.IsTopOfWall() ? TopWall : None;
    if (!has.southWest && !has.southEast) return BottomWall;
    if (has.southEast && !has.east) return TopLeftCorner;
    if (has.southWest && !has.west) return TopRightCorner;
    // The corner checks above have returned wherever a southern diagonal lacks its side neighbour.
    // With both diagonals set, west and east are therefore set too, and only the cell below is
    // missing.
    if (has.southWest && has.southEast) return None;
    return has.southWest ? TopLeftWall : TopRightWall;
}

// Order matters, as the first match wins. For open terrain in rows 2 to 4 and columns 2 to 4: (1,
// 2) sees south and south-east and becomes TopWall, (1, 1) sees only south-east and becomes
// TopLeftCorner, (2, 1) becomes LeftWall, and (4, 1), with east but no south-east, becomes
// BottomLeftCorner.
Tile::OverlayType OverSolidGround(Neighbours has) {
    if (has.IsTopOfWall()) return TopWall;
    if (has.south) return has.east ? BottomRightWall : has.west ? BottomLeftWall : None;
    if (has.east && has.southEast) return LeftWall;
    if (has.west && has.southWest) return RightWall;
    if (has.southEast && !has.east) return TopLeftCorner;
    if (has.southWest && !has.west) return TopRightCorner;
    return has.east ? BottomLeftCorner : has.west ? BottomRightCorner : None;
}

// The way in which black spreads from an edge piece: along a line, or over a square for a diagonal.
IntVec2 SpreadOf(Tile::OverlayType overlay) {
    switch (overlay) {
        case TopWall: return {-1, 0};
        case BottomWall: return {1, 0};
        case RightWall: return {0, 1};
        case LeftWall: return {0, -1};
        case TopRightCorner: return {-1, 1};
        case TopLeftCorner: return {-1, -1};
        case BottomRightCorner: return {1, 1};
        case BottomLeftCorner: return {1, -1};
        default: return {};
    }
}

// With a thickness of 8, a straight piece covers 8 cells in a line and a corner 8 x 8. A piece
// with no spread covers just its own cell, which has its overlay already, so nothing changes.
void Blacken(TileGrid& grid, IntVec2 from, IntVec2 spread, int thickness) {
    for (int i = 0; i < (spread.x != 0 ? thickness : 1); ++i) {
        for (int j = 0; j < (spread.y != 0 ? thickness : 1); ++j) {
            Tile& tile = grid.GetOrAdd(from.x + i * spread.x, from.y + j * spread.y);
            // Black never replaces an edge piece, while OverlayRow writes its pieces over black.
            // The result thus does not depend on which of the two reaches a cell first.
            if (tile.overlay == None && !tile.IsVisibleTerrain()) tile.overlay = Complete;
        }
    }
}

// The cells that can take an overlay: those of visible terrain, and those with some beside them to the west, east or
// south. Each other cell gets none, so a pass need not ask.
struct Reach {
    int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
};

Reach ReachOf(const TileGrid& grid) {
    Reach reach{grid.RowCount(), -1, grid.ColCount(), -1};
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!tile.IsVisibleTerrain()) return;
        // The last row is taken without a maximum, which holds only while ForEachTile goes through
        // the rows from top to bottom. Terrain in rows 10 to 14 and columns 20 to 25 gives rows 9
        // to 14 and columns 19 to 26; the row below is left out because a neighbour to the north
        // does not count.
        reach = {std::min(reach.firstRow, row - 1), row, std::min(reach.firstCol, col - 1),
                 std::max(reach.lastCol, col + 1)};
    });
    return reach;
}

void OverlayRow(TileGrid& grid, int row, int thickness, const Reach& reach) {
    if (row < reach.firstRow || row > reach.lastRow) return;
    // With 100 columns and a thickness of 8, the columns run from 7 to 92, so a band of 8 cells
    // ends at column 0 or 99 at the furthest.
    const int last = std::min(grid.ColCount() - thickness, reach.lastCol);
    for (int col = std::max(thickness - 1, reach.firstCol); col <= last; ++col) {
        const Tile::OverlayType overlay = OverlayGenerator::GetOverlayType(row, col, grid);
        if (overlay == None) continue;
        grid.GetOrAdd(row, col).overlay = overlay;
        Blacken(grid, {row, col}, SpreadOf(overlay), thickness);
    }
}

}  // namespace

void OverlayGenerator::GenerateOverlay(TileGrid& tileGrid, int thickness) {
    const Reach reach = ReachOf(tileGrid);
    for (int row = thickness - 1; row <= tileGrid.RowCount() - thickness; ++row)
        OverlayRow(tileGrid, row, thickness, reach);
}

Routine OverlayGenerator::GenerateOverlay(std::shared_ptr<TileGrid> tileGrid, int thickness, int yieldInterval) {
    // Measured once, before the first wait, so the terrain must not change while the routine runs.
    // The routine holds its own shared pointer, which keeps the grid alive between steps.
    const Reach reach = ReachOf(*tileGrid);
    for (int row = thickness - 1; row <= tileGrid->RowCount() - thickness; ++row) {
        OverlayRow(*tileGrid, row, thickness, reach);
        // Goes by the row's number, not by rows done: from row 7 with an interval of 5, the first
        // wait comes after row 10. An interval below 1 means no waits.
        if (yieldInterval >= 1 && row % yieldInterval == 0) co_await PhysicsStep();
    }
}

void OverlayGenerator::FillBeyond(TileGrid& tileGrid) {
    for (int row = 0; row < tileGrid.RowCount(); ++row) {
        for (int col = 0; col < tileGrid.ColCount(); ++col) {
            const Tile* found = tileGrid.Find(row, col);
            if (found && (found->overlay != None || found->IsVisibleTerrain())) continue;
            tileGrid.GetOrAdd(row, col).overlay = Complete;
        }
    }
}

void OverlayGenerator::GenerateDirectionalOverlay(TileMap& tileMap) {
    for (int row = 0; row < tileMap.RowCount(); ++row) {
        for (int col = 0; col < tileMap.ColCount(); ++col) {
            const Tile::OverlayType overlay = GetOverlayType(row, col, std::as_const(tileMap));
            TilePtr& tile = tileMap(row, col);
            // An empty cell gets a tile only if there is something to draw. A cell that has a tile
            // is always written, so an old overlay is cleared where none belongs.
            if (!tile && overlay != None) tile = Tile::Make();
            if (tile) tile->overlay = overlay;
        }
    }
}

Tile::OverlayType OverlayGenerator::GetOverlayType(int row, int col, const TileGrid& tileGrid) {
    return GetOverlayTypeBase(tileGrid.Find(row, col), GetOverlayAdjTerrainDirs(row, col, tileGrid));
}

Tile::OverlayType OverlayGenerator::GetOverlayType(int row, int col, const TileMap& tileMap) {
    // A cell outside the map counts as an empty one, and GetOverlayTypeBase treats both as solid
    // ground.
    const Tile* tile = tileMap.InBounds(row, col) ? tileMap(row, col).get() : nullptr;
    return GetOverlayTypeBase(tile, TileSet::GetAdjacentTerrainDirs(row, col, tileMap, validTerrainTypes));
}

MapOrdinalDirections OverlayGenerator::GetOverlayAdjTerrainDirs(int row, int col, const TileGrid& tileGrid) {
    return tileGrid.CheckAdjacentTiles(row, col, &Tile::IsVisibleTerrain);
}

Tile::OverlayType OverlayGenerator::GetOverlayTypeBase(const Tile* curTile, MapOrdinalDirections validDirs) {
    using Dir = MapOrdinalDirections;
    const Neighbours has{HasFlag(validDirs, Dir::West), HasFlag(validDirs, Dir::East), HasFlag(validDirs, Dir::South),
                         HasFlag(validDirs, Dir::SouthWest), HasFlag(validDirs, Dir::SouthEast)};
    return curTile && curTile->IsVisibleTerrain() ? OverVisibleTerrain(has) : OverSolidGround(has);
}
