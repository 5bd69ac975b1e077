/*
 * Turns tile set names into 16-bit numbers and back, and holds the larger operations on a tile and
 * its layers. Layers and paths store just a number: their setters register the name in one table
 * shared by the whole program, and their getters look it up again. Number 0 stands for no name and
 * is dealt with before the table is read.
 */
#include "level/grid/tile.h"

#include <deque>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "core/util/collections.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "level/level.h"
#include "level/tilesets/tile_set.h"

namespace {

// The keys of the map view the strings in the deque. Adding at the end of a deque leaves its
// elements in place; in a vector they could move and break the keys.
struct KeptNames {
    std::deque<std::string> byNumber;  // The name numbered n is the n-th; a name stays where it is as more come.
    std::unordered_map<std::string_view, uint16_t> numbers;
};

KeptNames& Names() {
    static KeptNames names;
    return names;
}

}  // namespace

// A new name's number is the count after adding it, so the first gets 1. The check stops at 65535
// names, the most that a uint16_t can number.
uint16_t TileSetNames::NumberOf(std::string_view name) {
    if (name.empty()) return 0;
    KeptNames& names = Names();
    if (const auto found = names.numbers.find(name); found != names.numbers.end()) return found->second;
    if (names.byNumber.size() >= std::numeric_limits<uint16_t>::max()) throw std::length_error("Too many tile sets");
    // The key must view the kept string, as the caller's may be gone by the next lookup.
    const std::string& kept = names.byNumber.emplace_back(name);
    return names.numbers.emplace(kept, static_cast<uint16_t>(names.byNumber.size())).first->second;
}

// The number must come from NumberOf and not be 0, for which the index would wrap around.
const std::string& TileSetNames::Named(uint16_t number) { return Names().byNumber[number - 1u]; }

// A layer without its own name stores nothing, so it follows later changes of Level::tileSetName.
const std::string& TileLayerData::TileSetName() const {
    static const std::string defaultTileSetName(TileSet::defaultTileSetName);
    if (tileSetName) return TileSetNames::Named(tileSetName);
    return Level::tileSetName.empty() ? defaultTileSetName : Level::tileSetName;
}

void TileLayerData::SetTileSetName(const std::string& name) { tileSetName = TileSetNames::NumberOf(name); }

const std::string& Tile::PathTileSetID() const {
    static const std::string none;
    return pathTileSetID ? TileSetNames::Named(pathTileSetID) : none;
}

void Tile::SetPathTileSetID(std::string_view name) { pathTileSetID = TileSetNames::NumberOf(name); }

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
        // Read before the reset below wipes the mark.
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
