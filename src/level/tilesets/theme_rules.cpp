/*
 * Holds the themes' own exceptions to the shared choice of atlas ids. An override either takes the
 * answer of TileSet and amends it, or settles its special cases first and leaves the rest to
 * TileSet. Earth and Prison also work through the ids stored in the layers of the cell below, so
 * their results depend on the order in which cells are resolved. Ids count along atlas rows of 32
 * cells, so adding 32 to an id gives the cell beneath it.
 */
#include "core/directions.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/themes.h"
#include "level/tilesets/tile_mappings.h"
#include "level/tilesets/tile_set.h"

using Terrain = Tile::TerrainType;
using enum MapOrdinalDirections;

int EarthTileSet::TerrainTypeToTileSetID(Terrain terrain, int row, int col, const TileGrid& grid) const {
    const int id = TileSet::TerrainTypeToTileSetID(terrain, row, col, grid);
    Tile* below = grid.Find(row + 1, col);
    // A foot is drawn only under a lower wall piece with a cell below it that has no pit override.
    if (!lowerWallTiles.Has(id) || !below || below->pitOverrideType != Tile::FloorType::None) return id;
    // A pit diagonally below the wall means the floor cell borders a pit, so its own id is left
    // alone.
    if (grid.Holds(row + 1, col - 1, &Tile::IsPit) || grid.Holds(row + 1, col + 1, &Tile::IsPit)) return id;

    // Walls are resolved before floors, which then keep this id: the atlas cell under the wall's.
    constexpr int atlasRow = 32;
    TileLayerData& foot = below->layers[TileLayer::Floor];
    // For example, lower wall 99 gives floor 131 and 103 gives 135, which are the ends of Earth's
    // top floor run.
    foot.tileSetID = id + atlasRow;
    // The foot must be mirrored with its wall, or the two halves of the picture would not meet.
    foot.flipX = grid(row, col)->layers[TileLayer::Wall].flipX;
    return id;
}

int EarthTileSet::PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                            int pitTilesBelow) const {
    // One pit cell above and a wall over that make this the second pit row under a wall: with the
    // wall in row 4 and pit from row 5, it is row 6.
    if (pitTilesAbove == 1 && grid.Holds(row - 2, col, &Tile::IsWall)) return platformWallLowerTransitionTiles.Draw();
    return TileSet::PitToTileSetIDSubFunction(grid, row, col, pitTilesAbove, pitTilesBelow);
}

int FireTileSet::PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                           int pitTilesBelow) const {
    if (pitTilesAbove == 0 && pitTilesBelow == 0) return platformTopWallTiles.Draw();
    // Three pit cells above means the fourth row of the pit, where the cliff ends and the lava
    // begins. Deeper rows are open lava.
    if (pitTilesAbove == 3) return LavaShoreToTileSetID(grid, row, col);
    if (pitTilesAbove > 3) return OpenLavaToTileSetID(grid, row, col);
    return TileSet::PitToTileSetIDSubFunction(grid, row, col, pitTilesAbove, pitTilesBelow);
}

int FireTileSet::LavaShoreToTileSetID(const TileGrid& grid, int row, int col) const {
    // A side is closed only if none of the three rows ending at this one has a pit there.
    const auto pitBeside = [&](int side) {
        return grid.Holds(row, side, &Tile::IsPit) || grid.Holds(row - 1, side, &Tile::IsPit) ||
               grid.Holds(row - 2, side, &Tile::IsPit);
    };
    // The right side is tested first, so a pit one cell wide gets the right corner.
    if (!pitBeside(col + 1)) return platformPitTopRightCornerTile;
    if (!pitBeside(col - 1)) return platformPitTopLeftCornerTile;
    return platformPitTransitionTiles.Draw();
}

// The lava lies three rows below the floor, so its sides are found three rows up.
int FireTileSet::OpenLavaToTileSetID(const TileGrid& grid, int row, int col) const {
    const auto isBank = [](const Tile& tile) { return tile.IsFloor() || tile.overlay != Tile::OverlayType::None; };
    // For a cell in row 10 the bank is looked for in row 7. The left bank wins where there is one
    // on both sides.
    if (grid.Holds(row - 3, col - 1, isBank)) return pitLeftWallTiles.Draw();
    if (grid.Holds(row - 3, col + 1, isBank)) return pitRightWallTiles.Draw();

    // Asked only once neither bank matched. A pit count of exactly four to the north marks the
    // neighbouring column as one where the lava has just begun.
    const auto isShore = [&](int side) { return grid.CountTilesInDir(row, side, &Tile::IsPit, North, false) == 4; };
    if (isShore(col + 1)) return platWallToPitBotLeftCornerTile;
    if (isShore(col - 1)) return platWallToPitBotRightCornerTile;
    return pitTiles.Draw();
}

int LightningTileSet::TerrainTypeToTileSetID(Terrain terrain, int row, int col, const TileGrid& grid) const {
    const int id = TileSet::TerrainTypeToTileSetID(terrain, row, col, grid);
    // Cleared after the base call, so that no mirroring stored by that call survives. The cell
    // itself must exist, as it is used without a check.
    grid(row, col)->layers[TileLayer::Wall].flipX = false;
    return id;
}

int LightningTileSet::PitFloorToTileSetID(int row, int col, const TileGrid& grid) const {
    const int id = TileSet::PitFloorToTileSetID(row, col, grid);
    // No id was found for this cell, so there is nothing to amend.
    if (id == -1) return id;
    const auto sidesOf = [&](Terrain terrain) { return grid.GetAdjacentTerrainDirs(row, col, terrain); };
    const MapOrdinalDirections pits = sidesOf(Terrain::Pit), walls = sidesOf(Terrain::Wall);
    const MapOrdinalDirections floors = sidesOf(Terrain::Floor);
    const MapOrdinalDirections voids = sidesOf(Terrain::None) | sidesOf(Terrain::Impassable), blocked = voids | walls;

    // Only a straight rim is turned into a corner here; another id next to a pit is final. With
    // neither side blocked, the later tests still run.
    if (HasFlag(pits, North)) {
        if (!platformTopTiles.Has(id)) return id;
        if (HasFlag(blocked, West)) return platformTopLeftTile;
        if (HasFlag(blocked, East)) return platformTopRightTile;
    }
    if (HasFlag(pits, South)) {
        if (!platformBotTiles.Has(id)) return id;
        if (HasFlag(blocked, West)) return platformBotLeftTile;
        if (HasFlag(blocked, East)) return platformBotRightTile;
    }
    // Beside a void with floor to the north and south, an inner corner becomes a straight side
    // rim: 423 turns into 453 or 485, and 424 into 449 or 481.
    if ((voids & (West | East)) != None && HasFlag(floors, North | South)) {
        if (id == topLeftPlatformFloorTile || id == botLeftPlatformFloorTile) return platformRightTiles.Draw();
        if (id == topRightPlatformFloorTile || id == botRightPlatformFloorTile) return platformLeftTiles.Draw();
    }
    const bool belowPit = id == botLeftPlatformFloorTile || id == botRightPlatformFloorTile;
    return belowPit && HasFlag(walls, North) && HasFlag(floors, West | East) ? platformTopTiles.Draw() : id;
}

namespace {

constexpr int atlasRow = 32;

const Tile* MapTile(const TileMap& tileMap, int row, int col) {
    // The result is null outside the map, and also where the map holds an empty pointer, so
    // callers test it once for both.
    return tileMap.InBounds(row, col) ? tileMap(row, col).get() : nullptr;
}

}  // namespace

int PrisonTileSet::OverlayTypeToTileSetID(Tile::OverlayType overlay, int row, int col, const TileMap& tileMap) const {
    const Tile* below = MapTile(tileMap, row + 1, col);
    if (overlay == Tile::OverlayType::TopWall && below && below->IsWall()) {
        // The wall below must already have its id. A top wall 36 gives overlay 4, so that both
        // come from the same atlas column.
        const int wall = below->layers[TileLayer::Wall].tileSetID;
        if (topWallTiles.Has(wall)) return wall - atlasRow;
    }
    return TileSet::OverlayTypeToTileSetID(overlay, row, col, tileMap);
}

int PrisonTileSet::TerrainTypeToTileSetID(Terrain terrain, int row, int col, const TileMap& tileMap) const {
    if (terrain != Terrain::Wall) return TileSet::TerrainTypeToTileSetID(terrain, row, col, tileMap);
    int id = 0;
    const Tile *below = MapTile(tileMap, row + 1, col), *above = MapTile(tileMap, row - 1, col);
    // Here the floor is read to choose the wall, the reverse of Earth, so the floor id must be
    // stored first. Floor 131 gives wall 99.
    if (below && below->IsFloor() && topFloorTiles.Has(below->layers[TileLayer::Floor].tileSetID)) {
        id = below->layers[TileLayer::Floor].tileSetID - atlasRow;
    } else if (above && (above->overlay == Tile::OverlayType::BottomRightWall ||
                         above->overlay == Tile::OverlayType::BottomLeftWall)) {
        id = midWallTiles.Draw();
    }
    // Both the initial 0 and the -1 of an empty draw fall back to the shared choice.
    return id > 0 ? id : TileSet::TerrainTypeToTileSetID(terrain, row, col, tileMap);
}
