#include "level/grid/tile.h"

#include <unordered_set>

#include "core/util/collections.h"
#include "engine/base/log.h"
#include "level/level.h"
#include "level/tilesets/tile_set.h"

namespace {

// One string for each name, for the life of the program; none for an empty name.
const std::string* KeptOnce(std::string_view name) {
    // The set's entries stay where they are as it grows.
    static std::unordered_set<std::string> names;
    return name.empty() ? nullptr : &*names.emplace(name).first;
}

}  // namespace

const std::string& TileLayerData::TileSetName() const {
    static const std::string defaultTileSetName(TileSet::defaultTileSetName);
    if (tileSetName) return *tileSetName;
    return Level::tileSetName.empty() ? defaultTileSetName : Level::tileSetName;
}

void TileLayerData::SetTileSetName(const std::string& name) { tileSetName = KeptOnce(name); }

const std::string& Tile::PathTileSetID() const {
    static const std::string none;
    return pathTileSetID ? *pathTileSetID : none;
}

void Tile::SetPathTileSetID(std::string_view name) { pathTileSetID = KeptOnce(name); }

TilePtr Tile::Copy() const {
    const TilePtr copy = std::make_shared<Tile>(terrain, overlay, connection);
    copy->row = row;
    copy->col = col;
    copy->path = path;
    copy->terrainMaterial = terrainMaterial;
    copy->roomStub = roomStub;
    copy->obstacle = obstacle;
    return copy;
}

bool Tile::CheckTerrainType(const Tile* tile, std::span<const TerrainType> types) {
    return tile && Contains(types, tile->terrain);
}

bool Tile::HasDoodad() const {
    for (size_t layer = 0; layer < tileLayerCount; ++layer) {
        if (layers[static_cast<TileLayer>(layer)].hasDoodad) return true;
    }
    return false;
}

void Tile::InitLayersDict(bool clearValues) {
    for (TileLayer layer : EnumValues<TileLayer>()) {
        const bool staysMarked = !clearValues && layers[layer].hasDoodad;
        layers[layer] = {};
        layers[layer].hasDoodad = staysMarked;
    }
}

void Tile::Print() const {
    const auto text = [](bool value) { return value ? "True" : "False"; };
    std::string lines =
        Format("Room Pos: {}, {}\nTerrain: {}\nOverlay: {}\nConnection: {}\nHas Doodad: {}\nObstacle: {}\nLayers: \n",
               row, col, terrain, overlay, connection, text(HasDoodad()), text(obstacle));
    for (TileLayer layer : EnumValues<TileLayer>()) {
        const TileLayerData& data = layers[layer];
        lines +=
            Format(" {}\n   tileSetName: {}\n   tileSetID: {}\n   flipX: {}\n   flipY: {}\n   hasDoodad: {}\n", layer,
                   data.TileSetName(), data.tileSetID, text(data.flipX), text(data.flipY), text(data.hasDoodad));
    }
    Log::Info("------------------------");
    Log::Info("{}", lines);
}
