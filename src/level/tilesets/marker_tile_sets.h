#pragma once

#include "engine/base/vector.h"
#include "level/grid/tile.h"
#include "level/tilesets/themes.h"
#include "level/tilesets/tile_set.h"

class TileGrid;

// The minimap's outline drawing of a floor. It goes by position alone, and ignores the ids that decorations stored.
class MinimapTileSet : public CastleBaseTileSet {
public:
    static constexpr int floorTile = 163;
    static constexpr int leftWallTile = 33, rightWallTile = 44, topWallOverlayTile = 2, botWallTile = 354;
    // The four sides are named for where the rest of the pit lies, the corners for their own place in it.
    static constexpr int pitTile = 578, rightPitTile = 458, leftPitTile = 459, botPitTile = 522, topPitTile = 554;
    static constexpr int topLeftPitTile = 524, topRightPitTile = 525, bottomLeftPitTile = 556, bottomRightPitTile = 557;

    MinimapTileSet() { processNonZeroTileSetIDs = true; }

    using TileSet::OverlayTypeToTileSetID;
    using TileSet::TerrainTypeToTileSetID;
    int TerrainTypeToTileSetID(Tile::TerrainType terrain, int row, int col, const TileGrid& grid) const override;
    int OverlayTypeToTileSetID(Tile::OverlayType overlay, int row, int col, const TileGrid& grid) const override;

protected:
    int PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                  int pitTilesBelow) const override;
};

// The markers with which room maps are painted. Drawn over a grid, it shows one fact about each cell.
class MetaDataTileSet : public TileSet {
public:
    enum class DisplayMode { Doodad, Terrain, Overlay, Obstacle, Connection };

    static constexpr int floorTile = 9, wallTile = 10, impassableTile = 11, obstacleTile = 11, pitTile = 12;
    static constexpr int overlayTile = 13, doodadTile = 17;

    explicit MetaDataTileSet(DisplayMode displayMode = DisplayMode::Doodad) : displayMode(displayMode) {}

    using TileSet::GetTilePositionInGrid;
    using TileSet::OverlayTypeToTileSetID;
    using TileSet::TerrainTypeToTileSetID;
    Vec2 GetTilePositionInGrid(Tile& tile, TileLayer layer, int tileRow, int tileCol, const TileGrid& tileGrid,
                               bool writeTileSetIDToTile = false) const override;
    int TerrainTypeToTileSetID(Tile::TerrainType, int, int, const TileGrid&) const override { return transparentTile; }
    int OverlayTypeToTileSetID(Tile::OverlayType, int, int, const TileGrid&) const override { return transparentTile; }

    DisplayMode displayMode;

protected:
    void InitTileSetMappings() override;

private:
    // 0 where the display mode has nothing to say.
    int MarkerOf(const Tile& tile) const;
};
