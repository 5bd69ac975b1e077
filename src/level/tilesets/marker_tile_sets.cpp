/*
 * Chooses tiles for two sets that chart a grid instead of dressing it. The minimap's set draws
 * outlines, judging a cell by the floors or pits around it; its tests run from the most specific
 * to the least, and the first that fits decides. The metadata set looks only at the tile itself,
 * showing a marker for whichever property the display mode selects, or else the id already stored
 * in the tile's layer.
 */
#include "level/tilesets/marker_tile_sets.h"
#include "core/directions.h"
#include "engine/base/vector.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/tile_set.h"

using Terrain = Tile::TerrainType;
using enum MapOrdinalDirections;

namespace {

// A cell that meets the floor only at a corner turns the outline there, and is drawn as wall as its two neighbours
// are, or the outline would be notched at every corner of a room.
bool TurnsTheOutline(MapOrdinalDirections floors) {
    // Floor to the southeast alone gives true; floor to the south and southeast gives false, as
    // the cell then borders the floor with a whole side.
    return (floors & (West | East | South | North)) == None && floors != None;
}

}  // namespace

// Walls are named from the floor's point of view: one with floor to its east is that floor's left
// wall. Two sides are tested before one, or a wall with floor to the east and south would be drawn
// as a plain left wall and lose its corner. A wall that touches no floor stays transparent.
int MinimapTileSet::TerrainTypeToTileSetID(Terrain terrain, int row, int col, const TileGrid& grid) const {
    if (terrain == Terrain::Floor) return floorTile;
    if (terrain == Terrain::Pit) return PitToTileSetID(row, col, grid);
    if (terrain != Terrain::Wall) return transparentTile;

    const MapOrdinalDirections floors = grid.GetAdjacentTerrainDirs(row, col, Terrain::Floor);
    if (HasFlag(floors, East | South)) return bottomRightWallTile;
    if (HasFlag(floors, West | South)) return bottomLeftWallTile;
    if (HasFlag(floors, East)) return leftWallTile;
    if (HasFlag(floors, West)) return rightWallTile;
    return HasFlag(floors, South) || TurnsTheOutline(floors) ? topWallOverlayTile : transparentTile;
}

int MinimapTileSet::OverlayTypeToTileSetID(Tile::OverlayType overlay, int row, int col, const TileGrid& grid) const {
    // Comes before all else, so a floor cell shows as floor whatever overlay it carries.
    if (grid.Holds(row, col, &Tile::IsFloor)) return floorTile;

    const MapOrdinalDirections floors = grid.GetAdjacentTerrainDirs(row, col, Terrain::Floor);
    if (HasFlag(floors, East | North)) return topRightWallTile;
    if (HasFlag(floors, West | North)) return topLeftWallTile;
    if (HasFlag(floors, North)) return botWallTile;
    if (HasFlag(floors, East)) return leftWallTile;
    if (HasFlag(floors, West)) return rightWallTile;
    if (TurnsTheOutline(floors)) return topWallOverlayTile;

    // Reached only if there is no floor to the north, east or west, and none that touches the cell
    // at a corner alone. The overlay's own kind then decides.
    switch (overlay) {
        using Overlay = Tile::OverlayType;
        case Overlay::TopWall: return topWallOverlayTile;
        case Overlay::BottomWall:
        case Overlay::TopRightWall:
        case Overlay::TopLeftWall: return floorTile;
        case Overlay::RightWall:
        case Overlay::BottomLeftWall: return rightWallTile;
        case Overlay::LeftWall:
        case Overlay::BottomRightWall: return leftWallTile;
        case Overlay::Complete: return transparentTile;
        default: return TileSet::OverlayTypeToTileSetID(overlay, row, col, grid);
    }
}

// Picks from a 3 by 3 table by the pits next to the cell. With pits to the right and below only,
// both indices are 0, which gives topLeftPitTile; with pits on all four sides both are 1, which
// gives the plain pitTile. In a pit one column wide the missing right neighbour decides, so
// `across` is 2; in one a single row high, `down` is 0.
int MinimapTileSet::PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                              int pitTilesBelow) const {
    constexpr int outline[3][3] = {{topLeftPitTile, botPitTile, topRightPitTile},
                                   {rightPitTile, pitTile, leftPitTile},
                                   {bottomLeftPitTile, topPitTile, bottomRightPitTile}};
    const int across = !grid.Holds(row, col + 1, &Tile::IsPit) ? 2 : grid.Holds(row, col - 1, &Tile::IsPit) ? 1 : 0;
    const int down = pitTilesAbove == 0 ? 0 : pitTilesBelow > 0 ? 1 : 2;
    return outline[down][across];
}

// It never looks a tile up by its surroundings, so the rest of the table stays empty.
void MetaDataTileSet::InitTileSetMappings() {
    transparentTile = blackTile = 57;
    floorVarChance = 0;
    floorTiles = {floorTile};
    wallTiles = {wallTile};
    overlayTiles = {overlayTile};
}

Vec2 MetaDataTileSet::GetTilePositionInGrid(Tile& tile, TileLayer layer, int, int, const TileGrid&,
                                            bool writeTileSetIDToTile) const {
    const int marker = MarkerOf(tile);
    // A marker of 0 means that the tile has nothing to show in this mode, so the layer's stored id
    // is used. Once written back, a marker is itself that stored id for later calls.
    const int id = marker != 0 ? marker : tile.layers[layer].tileSetID;
    if (writeTileSetIDToTile) tile.layers[layer].tileSetID = id;
    return PositionOf(id);
}

// As 0 stands for no marker, no marker tile may have the id 0. Modes not listed here give 0 as
// well.
int MetaDataTileSet::MarkerOf(const Tile& tile) const {
    switch (displayMode) {
        case DisplayMode::Doodad: return tile.HasDoodad() ? doodadTile : 0;
        case DisplayMode::Terrain:
            return tile.IsPit() ? pitTile : tile.IsWall() ? wallTile : tile.IsFloor() ? floorTile : 0;
        case DisplayMode::Overlay: return tile.overlay != Tile::OverlayType::None ? overlayTile : 0;
        case DisplayMode::Obstacle: return tile.obstacle ? obstacleTile : 0;
        default: return 0;
    }
}
