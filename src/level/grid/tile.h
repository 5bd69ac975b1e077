#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/named_enum.h"

class Tile;
struct RoomStub;

using TilePtr = std::shared_ptr<Tile>;

// The layers on which a cell can draw, in the order in which their meshes are built.
NAMED_ENUM(TileLayer, Overlay, Wall, WallDoodad, WallDoodad2, WallDoodad3, WallDoodad4, FloorDoodad, FloorDoodad2,
           FloorDoodad3, OverlayDoodad, Floor, SubFloor, Pit, Debug);
inline constexpr size_t tileLayerCount = static_cast<size_t>(TileLayer::Debug) + 1;

// What one cell shows on one layer.
class TileLayerData {
public:
    // Its own, or else the floor's, or else the default tile set's.
    const std::string& TileSetName() const;
    // An empty name gives the cell back to the floor's tile set.
    void SetTileSetName(const std::string& name);
    bool IsDefault() const { return !tileSetName && tileSetID == 0 && !flipX && !flipY && !hasDoodad; }

    int tileSetID = 0;  // From 1 in the atlas; 0 while none is chosen.
    bool flipX : 1 = false, flipY : 1 = false;
    bool hasDoodad : 1 = false;  // A decoration occupies this layer of the cell.

private:
    // A floor has some hundred thousand layers and a few tile set names, so each name is kept once and the layers
    // name it by its number (TileSetNames): 0 if the layer has no name of its own. A layer takes 8 bytes.
    uint16_t tileSetName = 0;
};

// The names of the tile sets that layers and paths name, each kept once for the life of the program and known by its
// number, from 1.
struct TileSetNames {
    // 0 for an empty name.
    static uint16_t NumberOf(std::string_view name);
    static const std::string& Named(uint16_t number);
};

// A cell's data for all layers: tile.layers[TileLayer::Wall]. It takes no memory until a mutable tile is asked.
class TileLayers {
public:
    TileLayerData& operator[](TileLayer layer) {
        if (!entries) entries = std::make_unique<Entries>();
        return (*entries)[static_cast<size_t>(layer)];
    }
    const TileLayerData& operator[](TileLayer layer) const {
        return entries ? (*entries)[static_cast<size_t>(layer)] : untouched;
    }

private:
    using Entries = std::array<TileLayerData, tileLayerCount>;

    static inline const TileLayerData untouched{};
    std::unique_ptr<Entries> entries;
};

// One cell of a room or a floor. Grids hold tiles by shared pointer, so a section or a padded grid has the same ones.
class Tile {
public:
    // Wall is the drawn face above a floor or pit; Impassable is solid ground that shows nothing.
    NESTED_ENUM(TerrainType, None, Floor, Wall, Impassable, Pit);
    // The wall top that is drawn over the edge of the walkable area. Complete is solid black.
    NESTED_ENUM(OverlayType, None, Complete, TopWall, BottomWall, RightWall, LeftWall, TopRightWall, TopLeftWall,
                BottomRightWall, BottomLeftWall, TopRightCorner, TopLeftCorner, BottomRightCorner, BottomLeftCorner);
    // Where a doorway may, or must, open.
    NESTED_ENUM(ConnectionType, None, TopOptional, BottomOptional, RightOptional, LeftOptional, TopRequired,
                BottomRequired, RightRequired, LeftRequired);
    // A cell's place in an area. Up to 15 it is the MapDirections of the sides where the area goes on, named or not;
    // the four above have all sides but lack a diagonal.
    NESTED_ENUM(FloorType, None = 0, TopRight = 5, TopLeft = 6, Top = 7, BottomRight = 9, BottomLeft = 10, Bottom = 11,
                Right = 13, Left = 14, Center = 15, TopLeftCorner = 16, TopRightCorner = 17, BotLeftCorner = 18,
                BotRightCorner = 19);
    NESTED_ENUM(TerrainMaterial, None, Stone, Dirt, Grass, Water);

    static constexpr std::array TerrainNoneImpassable = {TerrainType::None, TerrainType::Impassable};

    explicit Tile(TerrainType terrain = TerrainType::None, OverlayType overlay = OverlayType::None,
                  ConnectionType connection = ConnectionType::None)
        : terrain(terrain), overlay(overlay), connection(connection) {}
    static TilePtr Make(TerrainType terrain = TerrainType::None, OverlayType overlay = OverlayType::None) {
        return std::make_shared<Tile>(terrain, overlay);
    }
    // The same ground, without the layers, the enemy mark, the pit cover or the path's tile set.
    TilePtr Copy() const;

    // False for no tile.
    static bool CheckTerrainType(const Tile* tile, TerrainType type = TerrainType::Floor) {
        return tile && tile->terrain == type;
    }
    static bool CheckTerrainType(const Tile* tile, std::span<const TerrainType> types);

    bool IsFloor() const { return terrain == TerrainType::Floor; }
    bool IsWall() const { return terrain == TerrainType::Wall; }
    bool IsPit() const { return terrain == TerrainType::Pit; }
    bool IsFloorOrPit() const { return IsFloor() || IsPit(); }
    // Floor, pit or wall face: all that the overlay surrounds.
    bool IsVisibleTerrain() const { return IsFloorOrPit() || IsWall(); }
    bool IsPath() const { return path != FloorType::None; }
    // The tile set of its organic path; empty if it has none.
    const std::string& PathTileSetID() const;
    void SetPathTileSetID(std::string_view name);
    // On any layer, and on any of the three floor doodad layers.
    bool HasDoodad() const;
    bool HasFloorDoodad() const {
        return layers[TileLayer::FloorDoodad].hasDoodad || layers[TileLayer::FloorDoodad2].hasDoodad ||
               layers[TileLayer::FloorDoodad3].hasDoodad;
    }

    // Takes back what is drawn on each layer. The doodad marks stay unless `clearValues`.
    void InitLayersDict(bool clearValues = false);
    void Print() const;

    TerrainType terrain;
    OverlayType overlay;
    ConnectionType connection;
    FloorType path = FloorType::None;             // Its place in an organic path.
    FloorType pitOverrideType = FloorType::None;  // Set on floor that covers a former pit.
    TerrainMaterial terrainMaterial = TerrainMaterial::None;
    bool obstacle = false;
    bool hasEnemy = false;
    // In the last whole grid that stored it, which is at most 512 cells a side. A floor and the rooms that it is made
    // of hold some hundred thousand tiles.
    int16_t row = 0, col = 0;

private:
    // Known by its number, as a layer's tile set name is, and kept beside the place: a tile takes 56 bytes, and with
    // the count of its owners fills a block of 80 on the heap, where it took 96.
    uint16_t pathTileSetID = 0;

public:
    std::shared_ptr<const RoomStub> roomStub;  // None outside rooms and hallways.
    TileLayers layers;
};
