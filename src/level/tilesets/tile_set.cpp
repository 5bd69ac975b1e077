/*
 * Chooses which atlas cell a tile shows on a layer, and builds and caches the theme objects that
 * hold the cell tables. A lookup by name creates the theme, fills its tables and then measures its
 * atlas. For a tile, a stored id is normally kept; otherwise layer and terrain lead to a wall,
 * floor, pit or overlay rule that looks at neighbouring cells and draws among equal cells. The
 * resulting id becomes a column and row, and from that a texture rectangle. Grids and bare maps
 * enter by separate overloads but share the rules that need no neighbours looked up. Choosing can
 * change the tile itself: its mirroring, its sub-floor id and its path.
 */
#include "level/tilesets/tile_set.h"

#include <utility>

#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/assets/content_check.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/marker_tile_sets.h"
#include "level/tilesets/themes.h"
#include "level/tilesets/tile_mappings.h"

namespace {

using Terrain = Tile::TerrainType;

// Gives every theme a maker with the same signature. std::make_unique itself returns a different
// pointer type for each class, so it could not stand in the table directly.
template <class Set>
std::unique_ptr<TileSet> Make() {
    return std::make_unique<Set>();
}

// WithoutAtlas compares names exactly and takes the first match. The name found here is also the
// one that LoadAtlas puts into the material's path, so an entry needs an atlas under the same
// name.
constexpr std::pair<std::string_view, std::unique_ptr<TileSet> (*)()> makers[] = {
    {"AirTileSet", Make<AirTileSet>},
    {"CastleBaseTileSet", Make<CastleBaseTileSet>},
    {"CastleTileSet", Make<PrisonTileSet>},
    {"EarthTileSet", Make<EarthTileSet>},
    {"FinalBossTileSet", Make<FinalBossTileSet>},
    {"FireTileSet", Make<FireTileSet>},
    {"ForestTileSet", Make<ForestTileSet>},
    {"HomeTileSet", Make<HomeTileSet>},
    {"IceTileSet", Make<IceTileSet>},
    {"LightningTileSet", Make<LightningTileSet>},
    {"MetaDataTileSet", Make<MetaDataTileSet>},
    {"MinimapTileSet", Make<MinimapTileSet>},
    {"MuseumTileSet", Make<MuseumTileSet>},
    {"PlazaTileSet", Make<PlazaTileSet>},
    {"PrisonTileSet", Make<PrisonTileSet>}};

// Each toss uses up a draw from Random::Looks(), so adding or dropping one shifts the looks that
// are chosen after it.
bool CoinToss() { return Random::Looks().Value() < 0.5f; }

// Asked for the wall layer, other terrain answers as itself.
bool ShowsTerrain(const Tile& tile, TileLayer layer) {
    // A floor cell with no wall id therefore yields a floor cell on the wall layer. A nonzero id
    // on terrain that is no wall fails this test, which matters when processNonZeroTileSetIDs lets
    // such a tile through: it turns transparent.
    if (layer == TileLayer::Wall)
        return tile.IsWall() || (tile.layers[layer].tileSetID == 0 && tile.terrain != Terrain::None);
    return (layer == TileLayer::Floor && tile.IsFloor()) || (layer == TileLayer::Pit && tile.IsPit());
}

bool ShowsOverlay(const Tile& tile, TileLayer layer) {
    return layer == TileLayer::Overlay && tile.overlay != Tile::OverlayType::None;
}

// A place outside the map and an empty cell inside it both give null, so callers need a single
// test. The map keeps ownership of the tile.
Tile* At(const TileMap& tileMap, int row, int col) {
    return tileMap.InBounds(row, col) ? tileMap(row, col).get() : nullptr;
}

bool MapHolds(const TileMap& tileMap, int row, int col, bool (Tile::*test)() const) {
    const Tile* tile = At(tileMap, row, col);
    return tile && (tile->*test)();
}

// The unbroken run of pits from the cell's neighbour in that direction to the map's edge.
int MapPitRun(const TileMap& tileMap, int row, int col, int step) {
    int count = 0;
    for (int r = row + step; MapHolds(tileMap, r, col, &Tile::IsPit); r += step) ++count;
    return count;
}

}  // namespace

// The map owns the themes for the rest of the program, so the pointer can be kept and is shared by
// whoever asks for that name. An unknown name is stored as null and is not looked for again. The
// transparent comparator lets find take the string_view without building a string.
TileSet* TileSet::GetTileSet(std::string_view name) {
    static std::map<std::string, std::unique_ptr<TileSet>, std::less<>> tileSets;
    auto known = tileSets.find(name);
    if (known == tileSets.end()) known = tileSets.emplace(name, Factory(name)).first;
    return known->second.get();
}

// The tables come first because that step also sets the name from which LoadAtlas finds the
// material.
std::unique_ptr<TileSet> TileSet::Factory(std::string_view name) {
    std::unique_ptr<TileSet> tileSet = WithoutAtlas(name);
    if (tileSet) tileSet->LoadAtlas();
    return tileSet;
}

std::unique_ptr<TileSet> TileSet::WithoutAtlas(std::string_view name) {
    for (const auto& [known, make] : makers) {
        if (known != name) continue;
        // The tables are filled after construction because a virtual call inside the base
        // constructor would not reach the theme's own override. The name is set before it, so an
        // override can read it.
        std::unique_ptr<TileSet> tileSet = make();
        tileSet->name = name;
        tileSet->InitTileSetMappings();
        return tileSet;
    }
    return nullptr;
}

void TileSet::LoadAtlas() {
    material = Material::Find("TileSets/" + name);
    // A material that is listed as not built is passed over without an error. The sizes then stay
    // 0, which PositionOf and GetUVFromTilePosition check before they divide.
    if (!material && IsListedAsNotBuilt(Format("Materials/TileSets/{}.mat", name))) return;
    if (!material || !material->texture) return Log::Error("Unable to load TileSet material: {}", name);
    imageWidth = material->texture->Width();
    imageHeight = material->texture->Height();
    // Whole tiles only: an image 512 pixels wide has 32 columns, and a leftover strip narrower
    // than 16 pixels is not counted.
    width = imageWidth / tileWidth;
    height = imageHeight / tileHeight;
}

Vec2 TileSet::GetTilePositionInGrid(Tile& tile, TileLayer layer, int tileRow, int tileCol, const TileGrid& tileGrid,
                                    bool writeTileSetIDToTile) const {
    // Reading through as_const leaves a tile whose layers are untouched without any, as in
    // FloorTile.
    int id = std::as_const(tile).layers[layer].tileSetID;
    if (id == 0 || processNonZeroTileSetIDs) id = LayerToTileSetID(tile, layer, tileRow, tileCol, tileGrid);
    // Without this write, a tile with id 0 is drawn afresh on the next call and may show another
    // cell. The transparent id is stored too, and being nonzero it counts as chosen from then on.
    if (writeTileSetIDToTile) tile.layers[layer].tileSetID = id;
    return PositionOf(id);
}

Vec2 TileSet::PositionOf(int id) const {
    if (width == 0) return Vec2::Zero;
    // Ids count from 1 and cells from 0. With 32 columns, id 35 is cell 34, which is column 2, row
    // 1. Zero and negative ids, such as the -1 of an empty list, become the transparent tile.
    const int cell = (id > 0 ? id : transparentTile) - 1;
    return Vec2(IntVec2(cell % width, cell / width));
}

// Atlas rows count down from the top but v counts up from the bottom, hence the 1 minus the tile's
// lower edge. In a 512-pixel image, position (2, 1) starts at u = 32.1 / 512 and v = 1 - 31.9 /
// 512, and is 15.8 / 512 wide and high. The inset keeps texture filtering from picking up the
// neighbouring cells.
Rect TileSet::GetUVFromTilePosition(Vec2 tilePosition) const {
    if (width == 0) return {};
    constexpr float inset = 0.1f;
    const Vec2 image(IntVec2(imageWidth, imageHeight));
    return {(tilePosition.x * tileWidth + inset) / image.x, 1 - ((tilePosition.y + 1) * tileHeight - inset) / image.y,
            (tileWidth - 2 * inset) / image.x, (tileHeight - 2 * inset) / image.y};
}

// A layer that does not fit the tile, such as the floor layer of a wall, gets the transparent
// tile.
int TileSet::LayerToTileSetID(const Tile& tile, TileLayer layer, int row, int col, const TileGrid& grid) const {
    if (ShowsOverlay(tile, layer)) return OverlayTypeToTileSetID(tile.overlay, row, col, grid);
    return ShowsTerrain(tile, layer) ? TerrainTypeToTileSetID(tile.terrain, row, col, grid) : transparentTile;
}

int TileSet::TerrainTypeToTileSetID(Terrain terrain, int row, int col, const TileGrid& grid) const {
    switch (terrain) {
        case Terrain::Floor: return FloorToTileSetID(row, col, grid);
        case Terrain::Pit: return PitToTileSetID(row, col, grid);
        case Terrain::Wall: return WallToTileSetID(row, col, grid);
        default: return transparentTile;
    }
}

// Rows grow downwards. With floor in row 10 and walls above it, row 9 gets the lower face, row 8
// the middle, row 7 the top and row 6 the general wall.
int TileSet::WallToTileSetID(int row, int col, const TileGrid& grid) const {
    return WallFace(*grid(row, col), grid.Holds(row + 1, col, &Tile::IsFloor),
                    grid.Holds(row + 2, col, &Tile::IsFloorOrPit), grid.Holds(row + 3, col, &Tile::IsFloorOrPit));
}

int TileSet::WallFace(Tile& tile, bool floorBelow, bool groundTwoBelow, bool groundThreeBelow) const {
    TileLayerData& wall = tile.layers[TileLayer::Wall];
    // A face that is already mirrored stays so, and a wall with a doodad keeps the direction it
    // has.
    if (!wall.hasDoodad && !wall.flipX) wall.flipX = CoinToss();
    if (floorBelow) return lowerWallTiles.Draw();
    if (groundTwoBelow) return midWallTiles.Draw();
    if (groundThreeBelow) return topWallTiles.Draw();
    return wallTiles.Draw();
}

// The order is the precedence: a pit's edge beats a path, and a path beats the floor over a former
// pit. A theme whose list for a case is empty draws -1 and so falls through to the next rule. A
// single cell left at 0 does end the search, and PositionOf shows it as transparent.
int TileSet::FloorToTileSetID(int row, int col, const TileGrid& grid) const {
    if (const int id = PitFloorToTileSetID(row, col, grid); id != -1) return id;
    if (const int id = PathFloorToTileSetID(row, col, grid); id != -1) return id;
    if (const int id = PitOverrideToTileSetID(row, col, grid); id != -1) return id;
    return PlainFloorToTileSetID(row, col, grid);
}

int TileSet::PlainFloorToTileSetID(int row, int col, const TileGrid& grid) const {
    return FloorTile(grid.GetFloorType(row, col, &Tile::IsFloor), *grid(row, col));
}

// Straight edges draw from a list, while corners have one fixed cell. Only a center tile is
// mirrored here, since mirroring an edge or corner would turn its border to the wrong side.
int TileSet::FloorTile(Tile::FloorType floorType, Tile& tile) const {
    switch (floorType) {
        using enum Tile::FloorType;
        case Top: return topFloorTiles.Draw();
        case Bottom: return botFloorTiles.Draw();
        case Left: return leftFloorTiles.Draw();
        case Right: return rightFloorTiles.Draw();
        case TopLeft: return topLeftFloorTile;
        case TopRight: return topRightFloorTile;
        case BottomLeft: return botLeftFloorTile;
        case BottomRight: return botRightFloorTile;
        case TopLeftCorner: return topLeftCornerFloorTile;
        case TopRightCorner: return topRightCornerFloorTile;
        case BotLeftCorner: return botLeftCornerFloorTile;
        case BotRightCorner: return botRightCornerFloorTile;
        case Center:
            // A cell whose layers are untouched reads as unflipped, and keeps no layers until it must.
            if (const bool flip = CoinToss(); flip || std::as_const(tile).layers[TileLayer::Floor].flipX)
                tile.layers[TileLayer::Floor].flipX = flip;
            // With the default chance of 0.03, a draw of 0.97 or more gives a variant, about 3
            // tiles in 100.
            return Random::Looks().Value() >= 1 - floorVarChance ? floorVarTiles.Draw() : GetDefaultFloorTile();
        default: return GetDefaultFloorTile();
    }
}

int TileSet::PitFloorToTileSetID(int row, int col, const TileGrid& grid) const {
    return PitEdgeTile(grid.GetAdjacentTerrainDirs(row, col, Terrain::Pit),
                       grid.GetAdjacentTerrainDirs(row, col, Terrain::Wall));
}

// Takes the neighbouring directions as flags, so that grid and map can share it. The checks run
// from special to general and the first match wins, so their order matters.
int TileSet::PitEdgeTile(MapOrdinalDirections pits, MapOrdinalDirections walls) const {
    using enum MapOrdinalDirections;
    if (pits == None) return -1;
    const auto pit = [&](MapOrdinalDirections side) { return (pits & side) != None; };
    const auto wall = [&](MapOrdinalDirections side) { return HasFlag(walls, side); };

    // Here the pit touches the floor at a corner alone. A pit to the southeast with none to the
    // south or east makes this floor the pit's top left corner. This is settled before the sides,
    // so it wins even if another pit lies to the west.
    if (pit(SouthEast) && !pit(South | East)) return topLeftPlatformFloorTile;
    if (pit(SouthWest) && !pit(South | West)) return topRightPlatformFloorTile;
    if (pit(NorthEast) && !pit(North | East)) return botLeftPlatformFloorTile;
    if (pit(NorthWest) && !pit(North | West)) return botRightPlatformFloorTile;

    // These need both a pit and a wall, and must precede the plain edges below, which would
    // otherwise take the tile and ignore the wall.
    if (pit(East) && wall(North)) return leftPlatformNorthWallTile;
    if (pit(West) && wall(North)) return rightPlatformNorthWallTile;
    if (pit(West) && wall(East)) return rightPlatformWallTile;
    if (pit(East) && wall(West)) return leftPlatformWallTile;
    if (pit(South) && wall(East)) return platformEastWallTile;
    if (pit(South) && wall(West)) return platformWestWallTile;

    // North goes before south and east before west, so a floor with pits on opposite sides shows
    // the edge of the first.
    if (pit(North)) return pit(East) ? platformTopRightTile : pit(West) ? platformTopLeftTile : platformTopTiles.Draw();
    if (pit(South)) return pit(East) ? platformBotRightTile : pit(West) ? platformBotLeftTile : platformBotTiles.Draw();
    // A pit lies to the east or west by now: north and south have returned, and so has a diagonal
    // with no pit on either side next to it.
    return pit(East) ? platformRightTiles.Draw() : platformLeftTiles.Draw();
}

int TileSet::PathFloorToTileSetID(int row, int col, const TileGrid& grid) const { return PathTile(*grid(row, col)); }

int TileSet::PathTile(Tile& tile) const {
    using enum Tile::FloorType;
    if (!tile.IsPath()) return -1;
    const PathTileSet* paths = pathTileSets.Find(tile.PathTileSetID());
    if (!paths) {
        // The theme has no such set, so the tile stops being a path, and later calls treat it as
        // ordinary floor.
        tile.path = None;
        return -1;
    }
    TileLayerData& floor = tile.layers[TileLayer::Floor];
    // Mirroring runs along the border and not across it: top and bottom edges flip sideways, left
    // and right edges flip vertically. Corners are left as they are.
    if (tile.path == Top || tile.path == Bottom || tile.path == Center) floor.flipX = CoinToss();
    if (tile.path == Left || tile.path == Right) floor.flipY = CoinToss();
    if (const PathTileSet* underlay = pathTileSets.Find(tile.PathTileSetID() + "-pit")) {
        // A shape that the underlay lacks gives 0 or -1, and the sub-floor then keeps the id it
        // had.
        if (const int id = underlay->Draw(tile.path); id > 0) tile.layers[TileLayer::SubFloor].tileSetID = id;
    }
    return paths->Draw(tile.path);
}

// The override's type matters only in being set or not; its shape does not affect the draw.
int TileSet::PitOverrideToTileSetID(int row, int col, const TileGrid& grid) const {
    return grid(row, col)->pitOverrideType == Tile::FloorType::None ? -1 : pitOverrideTiles.Draw();
}

int TileSet::PitToTileSetID(int row, int col, const TileGrid& grid) const {
    return PitToTileSetIDSubFunction(grid, row, col,
                                     grid.CountTilesInDir(row, col, &Tile::IsPit, MapOrdinalDirections::North),
                                     grid.CountTilesInDir(row, col, &Tile::IsPit, MapOrdinalDirections::South));
}

// In a column of five pits, the cells from the top down get the top cliff row, the middle, the
// lower, and then depths twice. A pit one cell deep has nothing above or below and gets the middle
// row.
int TileSet::PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                       int pitTilesBelow) const {
    if (pitTilesAbove > 2) return pitTiles.Draw();
    if (pitTilesAbove == 2) return platformLowerWallTiles.Draw();
    if (pitTilesAbove == 1 || pitTilesBelow == 0) return platformMidWallTiles.Draw();
    // A theme without transition tiles carries on with its cliff.
    const bool underWall = grid.Holds(row - 1, col, &Tile::IsWall) && !platformWallTransitionTiles.empty();
    return underWall ? platformWallTransitionTiles.Draw() : platformTopWallTiles.Draw();
}

// The overlay type already tells the shape, so the place is ignored here, though an override can
// use it.
int TileSet::OverlayTypeToTileSetID(Tile::OverlayType overlay, int, int, const TileGrid&) const {
    return OverlayTile(overlay);
}

int TileSet::OverlayTile(Tile::OverlayType overlay) const {
    switch (overlay) {
        using enum Tile::OverlayType;
        case Complete: return overlayTiles.Draw();
        case TopWall: return topWallOverlayTiles.Draw();
        case BottomWall: return botWallTiles.Draw();
        case RightWall: return rightWallTiles.Draw();
        case LeftWall: return leftWallTiles.Draw();
        case TopRightWall: return topRightWallTile;
        case TopLeftWall: return topLeftWallTile;
        case BottomRightWall: return bottomRightWallTile;
        case BottomLeftWall: return bottomLeftWallTile;
        case TopRightCorner: return topRightCornerTile;
        case TopLeftCorner: return topLeftCornerTile;
        case BottomRightCorner: return bottomRightCornerTile;
        case BottomLeftCorner: return bottomLeftCornerTile;
        default: return transparentTile;
    }
}

Vec2 TileSet::GetTilePositionInGrid(Tile& tile, TileLayer layer, int tileRow, int tileCol, const TileMap& tileMap,
                                    bool writeTileSetIDToTile) const {
    int id = std::as_const(tile).layers[layer].tileSetID;
    // This overload does not consult processNonZeroTileSetIDs.
    if (id == 0) {
        if (ShowsOverlay(tile, layer)) {
            id = OverlayTypeToTileSetID(tile.overlay, tileRow, tileCol, tileMap);
        } else {
            id = ShowsTerrain(tile, layer) ? TerrainTypeToTileSetID(tile.terrain, tileRow, tileCol, tileMap)
                                           : transparentTile;
        }
    }
    if (writeTileSetIDToTile) tile.layers[layer].tileSetID = id;
    return PositionOf(id);
}

int TileSet::TerrainTypeToTileSetID(Terrain terrain, int row, int col, const TileMap& tileMap) const {
    switch (terrain) {
        case Terrain::Floor: return MapFloorToTileSetID(row, col, tileMap);
        case Terrain::Pit: return MapPitToTileSetID(row, col, tileMap);
        case Terrain::Wall:
            // A row beyond the map's edge counts as no floor, so a wall in the last row gets the
            // general wall cell.
            return WallFace(*tileMap(row, col), MapHolds(tileMap, row + 1, col, &Tile::IsFloor),
                            MapHolds(tileMap, row + 2, col, &Tile::IsFloor),
                            MapHolds(tileMap, row + 3, col, &Tile::IsFloor));
        default: return transparentTile;
    }
}

int TileSet::OverlayTypeToTileSetID(Tile::OverlayType overlay, int, int, const TileMap&) const {
    return OverlayTile(overlay);
}

int TileSet::MapFloorToTileSetID(int row, int col, const TileMap& tileMap) const {
    const int pitEdge = PitEdgeTile(GetAdjacentTerrainDirs(row, col, tileMap, {Terrain::Pit}),
                                    GetAdjacentTerrainDirs(row, col, tileMap, {Terrain::Wall}));
    if (pitEdge != -1) return pitEdge;
    Tile& tile = *tileMap(row, col);
    if (const int path = PathTile(tile); path != -1) return path;
    return FloorTile(GetFloorType(tileMap, row, col, &Tile::IsFloor), tile);
}

// Repeats the depth rule without going through PitToTileSetIDSubFunction, so a theme's override of
// that has no effect on maps, and transition tiles are not used.
int TileSet::MapPitToTileSetID(int row, int col, const TileMap& tileMap) const {
    const int above = MapPitRun(tileMap, row, col, -1), below = MapPitRun(tileMap, row, col, 1);
    if (above > 2) return pitTiles.Draw();
    if (above == 2) return platformLowerWallTiles.Draw();
    if (above == 1 || below == 0) return platformMidWallTiles.Draw();
    return platformTopWallTiles.Draw();
}

MapOrdinalDirections TileSet::CheckAdjacentTiles(int row, int col, const TileMap& tileMap,
                                                 const std::function<bool(const Tile&)>& test, bool cardinalOnly) {
    MapOrdinalDirections passing = MapOrdinalDirections::None;
    // The offset's x is the step in rows and its y the step in columns. Cutting the list to four
    // relies on neighbourSteps having the cardinal directions first.
    for (const auto& [direction, offset] : std::span(neighbourSteps).first(cardinalOnly ? 4 : 8)) {
        const Tile* tile = At(tileMap, row + offset.x, col + offset.y);
        if (tile && test(*tile)) passing |= direction;
    }
    return passing;
}

MapOrdinalDirections TileSet::GetAdjacentTerrainDirs(int row, int col, const TileMap& tileMap,
                                                     std::initializer_list<Terrain> terrains) {
    // The lambda's copy of the list still points at the caller's array. That array lives until the
    // call is over, which is enough because the test runs at once and is not kept.
    return CheckAdjacentTiles(row, col, tileMap, [terrains](const Tile& tile) {
        return std::find(terrains.begin(), terrains.end(), tile.terrain) != terrains.end();
    });
}

Tile::FloorType TileSet::GetFloorType(const TileMap& tileMap, int row, int col,
                                      const std::function<bool(const Tile&)>& test) {
    if (!At(tileMap, row, col)) return Tile::FloorType::None;
    // Neighbours outside the map do not pass, so floor at the map's edge counts as ending there.
    return TileGrid::FloorTypeOf(CheckAdjacentTiles(row, col, tileMap, test));
}
