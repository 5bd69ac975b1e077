#pragma once

#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/tile_mappings.h"
#include "level/tilesets/tile_set.h"

// The tile sets of the themes. Their tables are in theme_tables.cpp and their own rules in theme_rules.cpp.

// The layout that the other themes vary.
class CastleBaseTileSet : public TileSet {
protected:
    void InitTileSetMappings() override;
};

// Its pits hold lava, which meets the cliffs on three sides.
class FireTileSet : public CastleBaseTileSet {
public:
    TileIDs platformPitTransitionTiles;                                       // The first row of lava, under the cliff.
    int platformPitTopLeftCornerTile = 0, platformPitTopRightCornerTile = 0;  // The ends of that row.
    TileIDs pitLeftWallTiles, pitRightWallTiles;                              // Lava along the pit's sides.
    int platWallToPitBotLeftCornerTile = 0, platWallToPitBotRightCornerTile = 0;  // Lava off the corner of a cliff.

protected:
    void InitTileSetMappings() override;
    int PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                  int pitTilesBelow) const override;

private:
    int LavaShoreToTileSetID(const TileGrid& grid, int row, int col) const;
    int OpenLavaToTileSetID(const TileGrid& grid, int row, int col) const;
};

// Its walls run on into the floor at their foot, and two rows down into a pit.
class EarthTileSet : public CastleBaseTileSet {
public:
    using TileSet::TerrainTypeToTileSetID;
    int TerrainTypeToTileSetID(Tile::TerrainType terrain, int row, int col, const TileGrid& grid) const override;

    TileIDs platformWallLowerTransitionTiles;

protected:
    void InitTileSetMappings() override;
    int PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                  int pitTilesBelow) const override;
};

// Its floor has no edge tiles.
class IceTileSet : public CastleBaseTileSet {
protected:
    void InitTileSetMappings() override;
};

// It has broken paths, and covers over its pits.
class AirTileSet : public CastleBaseTileSet {
protected:
    void InitTileSetMappings() override;
};

// Its walls are never mirrored, and the rims of its pits turn the corner at a wall.
class LightningTileSet : public AirTileSet {
public:
    using TileSet::TerrainTypeToTileSetID;
    int TerrainTypeToTileSetID(Tile::TerrainType terrain, int row, int col, const TileGrid& grid) const override;
    int PitFloorToTileSetID(int row, int col, const TileGrid& grid) const override;

protected:
    void InitTileSetMappings() override;
};

// The last arena.
class FinalBossTileSet : public CastleBaseTileSet {
protected:
    void InitTileSetMappings() override;
};

// The player's room. Like the plaza and the museum it has no art for pits.
class HomeTileSet : public CastleBaseTileSet {
protected:
    void InitTileSetMappings() override;
};

// The hub, out of doors.
class PlazaTileSet : public CastleBaseTileSet {
protected:
    void InitTileSetMappings() override;
};

// The halls of the tutorial.
class MuseumTileSet : public CastleBaseTileSet {
protected:
    void InitTileSetMappings() override;
};

// The castle layout without wall transitions, for the atlases "PrisonTileSet" and "CastleTileSet". On a bare map
// its wall tops and wall feet continue the cells next to them, which lie one atlas row away.
class PrisonTileSet : public TileSet {
public:
    using TileSet::OverlayTypeToTileSetID;
    using TileSet::TerrainTypeToTileSetID;
    int OverlayTypeToTileSetID(Tile::OverlayType overlay, int row, int col, const TileMap& tileMap) const override;
    int TerrainTypeToTileSetID(Tile::TerrainType terrain, int row, int col, const TileMap& tileMap) const override;

protected:
    void InitTileSetMappings() override;
};

// A layout of its own, with paths of dirt, grass and water.
class ForestTileSet : public TileSet {
protected:
    void InitTileSetMappings() override;
};
