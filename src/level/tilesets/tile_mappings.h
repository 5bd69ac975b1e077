#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "level/grid/tile.h"

// Atlas cells that can stand for each other. Ids count from 1, row by row from the top left. An id that is listed twice
// is drawn twice as often.
class TileIDs : public std::vector<int> {
public:
    TileIDs() = default;
    TileIDs(std::initializer_list<int> ids) : vector(ids) {}

    // The cells from `first` to `last`, both included.
    static TileIDs Run(int first, int last);
    TileIDs operator+(const TileIDs& more) const;

    bool Has(int id) const;
    // -1 if there are none.
    int Draw() const;
};

// One kind of path across the floor: its cells, and how the path generator spreads it.
struct PathTileSet {
    int weight = 0;  // Against the theme's other paths; 0 is never laid.
    std::string name;
    Tile::TerrainMaterial terrainMaterial = Tile::TerrainMaterial::None;
    int maxTileCount = 999;
    int minTileCount = 0;  // A path that ends up smaller is taken back.
    float newPathSpawnChance = 0.01f;
    int minPathDist = 0;  // From the first tile of every earlier path.
    float maxDistFromSeed = 999;

    TileIDs pathTiles{}, topPathTiles{}, botPathTiles{}, leftPathTiles{}, rightPathTiles{};
    TileIDs topLeftPathTile{}, topRightPathTile{}, botLeftPathTile{}, botRightPathTile{};
    int topLeftCornerPathTile = 0, topRightCornerPathTile = 0, botLeftCornerPathTile = 0, botRightCornerPathTile = 0;

    // A cell for that place in a path, or -1 if the shape has none.
    int Draw(Tile::FloorType place) const;
};

// Which atlas cell shows each situation of the tile world. See docs/tiles.md.
struct TileMappings {
    int transparentTile = 1024, blackTile = 993;

    // Floors, by the sides on which the floor ends. A "corner" tile lacks only that diagonal.
    float floorVarChance = 0.03f;
    TileIDs floorTiles, floorVarTiles, topFloorTiles, botFloorTiles, leftFloorTiles, rightFloorTiles;
    int topLeftFloorTile = 0, topRightFloorTile = 0, botLeftFloorTile = 0, botRightFloorTile = 0;
    int topLeftCornerFloorTile = 0, topRightCornerFloorTile = 0, botLeftCornerFloorTile = 0,
        botRightCornerFloorTile = 0;
    TileIDs pitOverrideTiles;  // Floor that covers a former pit.
    // By name. A set called "x-pit" is drawn on the sub-floor under the set "x".
    OrderedMap<std::string, PathTileSet> pathTileSets;

    // Wall faces, by height above the floor.
    TileIDs lowerWallTiles, midWallTiles, topWallTiles, wallTiles;

    // Wall tops, one for each overlay type.
    TileIDs overlayTiles, topWallOverlayTiles, botWallTiles, leftWallTiles, rightWallTiles;
    int topLeftWallTile = 0, topRightWallTile = 0, bottomLeftWallTile = 0, bottomRightWallTile = 0;
    int topLeftCornerTile = 0, topRightCornerTile = 0, bottomLeftCornerTile = 0, bottomRightCornerTile = 0;

    // Floor beside a pit, by the side on which the pit lies.
    TileIDs platformTopTiles, platformBotTiles, platformLeftTiles, platformRightTiles;
    int platformTopLeftTile = 0, platformTopRightTile = 0, platformBotLeftTile = 0, platformBotRightTile = 0;
    // Floor that only meets a pit diagonally, by the corner of the pit at which it lies.
    int topLeftPlatformFloorTile = 0, topRightPlatformFloorTile = 0;
    int botLeftPlatformFloorTile = 0, botRightPlatformFloorTile = 0;
    // Floor beside both a pit and a wall. "Left" lies to the left of the pit; the last two lie above it.
    int leftPlatformNorthWallTile = 0, rightPlatformNorthWallTile = 0;
    int leftPlatformWallTile = 0, rightPlatformWallTile = 0;
    int platformEastWallTile = 0, platformWestWallTile = 0;

    // Pits: the three rows of the cliff, its first row where a wall stands above, and the depths.
    TileIDs platformTopWallTiles, platformMidWallTiles, platformLowerWallTiles, platformWallTransitionTiles, pitTiles;
};
