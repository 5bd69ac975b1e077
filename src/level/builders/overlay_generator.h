#pragma once

#include "core/directions.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"

class Routine;

// Gives the cells around the floors, pits and wall faces their overlay: a wall top, and a band of black beyond it.
class OverlayGenerator {
public:
    static constexpr int defaultThickness = 8;

    // Leaves out the outer thickness - 1 cells of the grid, so that the band always fits.
    static void GenerateOverlay(TileGrid& tileGrid, int thickness = defaultThickness);
    // The same, with a wait for a physics step at every `yieldInterval` rows.
    static Routine GenerateOverlay(std::shared_ptr<TileGrid> tileGrid, int thickness, int yieldInterval);
    // Every cell of solid ground that the band leaves bare, out to the grid's edge, for a theme that draws the
    // ground beyond its walls in place of the dark.
    static void FillBeyond(TileGrid& tileGrid);
    // The wall tops alone, over every cell of a bare map, without the band. A wall top that falls on an empty cell
    // gets a tile there, with no terrain.
    static void GenerateDirectionalOverlay(TileMap& tileMap);

    static Tile::OverlayType GetOverlayType(int row, int col, const TileGrid& tileGrid);
    static Tile::OverlayType GetOverlayType(int row, int col, const TileMap& tileMap);
    // The neighbours that are floor, pit or wall.
    static MapOrdinalDirections GetOverlayAdjTerrainDirs(int row, int col, const TileGrid& tileGrid);
    // `validDirs` are the neighbours that are floor, pit or wall.
    static Tile::OverlayType GetOverlayTypeBase(const Tile* curTile, MapOrdinalDirections validDirs);
};
