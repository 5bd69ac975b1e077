#pragma once

#include <array>
#include <map>
#include <memory>
#include <string_view>

#include "core/directions.h"
#include "engine/base/vector.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/tile_mappings.h"

struct Material;

// What a marker tile of a room map stands for.
struct TileSetMetaData {
    int tileSetID = 0;
    Tile::TerrainType terrain = Tile::TerrainType::None;
    Tile::ConnectionType connection = Tile::ConnectionType::None;
};

// One atlas of 16-pixel tiles, with the rules that choose its cell for each tile of a grid. Choices among equal cells
// and mirrorings draw from Random::Looks().
class TileSet : public TileMappings {
public:
    static constexpr int tileWidth = 16, tileHeight = 16;
    static constexpr std::string_view defaultTileSetName = "CastleBaseTileSet";
    static constexpr std::array<std::string_view, 10> tileSetNames = {
        "CastleBaseTileSet", "EarthTileSet", "IceTileSet", "FireTileSet",      "HomeTileSet",
        "MuseumTileSet",     "PlazaTileSet", "AirTileSet", "LightningTileSet", "FinalBossTileSet"};

    // The shared tile set of that name, or none if there is no such class.
    static TileSet* GetTileSet(std::string_view name);
    // A new one. Its atlas is the material "TileSets/<name>"; if that is missing, it is logged and the sizes stay 0.
    static std::unique_ptr<TileSet> Factory(std::string_view name);
    // A new one with its tables alone, for the tool that paints the atlases.
    static std::unique_ptr<TileSet> WithoutAtlas(std::string_view name);

    virtual ~TileSet() = default;

    // The (column, row) in the atlas that a tile shows on a layer: its stored id, or else one that suits its
    // surroundings. Choosing may mirror the layer and fill the sub-floor, so read those afterwards.
    virtual Vec2 GetTilePositionInGrid(Tile& tile, TileLayer layer, int tileRow, int tileCol, const TileGrid& tileGrid,
                                       bool writeTileSetIDToTile = false) const;
    // That cell from the texture's bottom left, 0 to 1, pulled in by a tenth of a pixel.
    Rect GetUVFromTilePosition(Vec2 tilePosition) const;

    // These give an id for the grid's tile at that place, which must exist.
    virtual int TerrainTypeToTileSetID(Tile::TerrainType terrain, int row, int col, const TileGrid& grid) const;
    virtual int OverlayTypeToTileSetID(Tile::OverlayType overlay, int row, int col, const TileGrid& grid) const;
    int FloorToTileSetID(int row, int col, const TileGrid& grid) const;
    int PitToTileSetID(int row, int col, const TileGrid& grid) const;
    // The three special floors, in order of precedence. Each gives -1 where it does not apply.
    virtual int PitFloorToTileSetID(int row, int col, const TileGrid& grid) const;
    int PathFloorToTileSetID(int row, int col, const TileGrid& grid) const;
    int PitOverrideToTileSetID(int row, int col, const TileGrid& grid) const;
    int GetDefaultFloorTile() const { return floorTiles.Draw(); }

    // The same choices over a bare matrix of tiles, for maps that are not yet a grid. They differ from the grid's in
    // three ways: a stored id is always kept, a wall face counts only floor below it, and a pit's depth is measured
    // over the whole map, without the pit-override floor.
    virtual Vec2 GetTilePositionInGrid(Tile& tile, TileLayer layer, int tileRow, int tileCol, const TileMap& tileMap,
                                       bool writeTileSetIDToTile = false) const;
    virtual int TerrainTypeToTileSetID(Tile::TerrainType terrain, int row, int col, const TileMap& tileMap) const;
    virtual int OverlayTypeToTileSetID(Tile::OverlayType overlay, int row, int col, const TileMap& tileMap) const;

    // The directions of a map cell's neighbours that exist and pass.
    static MapOrdinalDirections CheckAdjacentTiles(int row, int col, const TileMap& tileMap,
                                                   const std::function<bool(const Tile&)>& test,
                                                   bool cardinalOnly = false);
    static MapOrdinalDirections GetAdjacentTerrainDirs(int row, int col, const TileMap& tileMap,
                                                       std::initializer_list<Tile::TerrainType> terrains);
    // None for an empty cell or one outside the map.
    static Tile::FloorType GetFloorType(const TileMap& tileMap, int row, int col,
                                        const std::function<bool(const Tile&)>& test);

    std::string name;
    const Material* material = nullptr;
    int imageWidth = 0, imageHeight = 0;    // In pixels.
    int width = 0, height = 0;              // In tiles.
    bool processNonZeroTileSetIDs = false;  // Chooses afresh even where a tile has a stored id.

    // For the reader of room maps: the first global id of this set in a map, and the meaning of its tiles.
    int firstID = 1;
    std::map<int, TileSetMetaData> metaData;

protected:
    virtual void InitTileSetMappings() = 0;
    // The counts are the unbroken runs of pit north and south of the tile.
    virtual int PitToTileSetIDSubFunction(const TileGrid& grid, int row, int col, int pitTilesAbove,
                                          int pitTilesBelow) const;
    // An id that names no cell shows the empty one.
    Vec2 PositionOf(int id) const;

private:
    void LoadAtlas();
    int LayerToTileSetID(const Tile& tile, TileLayer layer, int row, int col, const TileGrid& grid) const;
    int WallToTileSetID(int row, int col, const TileGrid& grid) const;
    int PlainFloorToTileSetID(int row, int col, const TileGrid& grid) const;
    // The parts that the grid and the map share.
    int PitEdgeTile(MapOrdinalDirections pits, MapOrdinalDirections walls) const;
    int PathTile(Tile& tile) const;
    int OverlayTile(Tile::OverlayType overlay) const;
    int FloorTile(Tile::FloorType floorType, Tile& tile) const;
    int WallFace(Tile& tile, bool floorBelow, bool groundTwoBelow, bool groundThreeBelow) const;
    int MapFloorToTileSetID(int row, int col, const TileMap& tileMap) const;
    int MapPitToTileSetID(int row, int col, const TileMap& tileMap) const;
};
