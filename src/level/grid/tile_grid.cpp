/*
 * Stores and reshapes the tiles of a grid, raises walls above its open ground and gathers what
 * each layer draws. Tiles are stored through Set, which keeps their row and column in step with
 * the cell, and reads that may fall off the edge go through Find or Holds. Quads reflect the tiles
 * at the moment they are gathered, so terrain should be final before InitLayerVertices; a later
 * change needs a forced update or InitVertices.
 */
#include "level/grid/tile_grid.h"

#include "core/directions.h"
#include "core/geometry.h"
#include "core/grid_types.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "level/grid/tile.h"

namespace {

using Terrain = Tile::TerrainType;

// An empty forceTileSet lets the tile's own name count. If the list holds one name and this one is
// new, the search ends at place 1, equal to the size, and the name is pushed there, so the place
// is right either way.
void AddQuad(LayerVertexData& data, const Tile& tile, IntVec2 cell, TileLayer layer, const std::string& forceTileSet) {
    if (TileGrid::SkipTile(&tile, layer)) return;
    const std::string& name = forceTileSet.empty() ? tile.layers[layer].TileSetName() : forceTileSet;
    const auto place = std::ranges::find(data.tileSetNames, name) - data.tileSetNames.begin();
    if (place == std::ssize(data.tileSetNames)) data.tileSetNames.push_back(name);
    data.quads.push_back({cell, static_cast<int>(place)});
}

// None for an option that does not exist.
std::optional<std::string> MarkOf(const Tile& tile, std::string_view option, std::optional<TileLayer> layer) {
    const auto number = [](auto value) { return std::to_string(static_cast<int>(value)); };
    const auto cross = [&](bool marked) { return marked ? "x" : number(tile.terrain); };
    if (option == "terrain") return number(tile.terrain);
    if (option == "overlay") return number(tile.overlay);
    if (option == "connection") return number(tile.connection);
    if (option == "tilesetid" && layer) return number(tile.layers[*layer].tileSetID);
    if (option == "obstacle") return cross(tile.obstacle);
    if (option == "hasenemy") return cross(tile.hasEnemy);
    if (option == "hasdoodad") return cross(layer ? tile.layers[*layer].hasDoodad : tile.HasDoodad());
    return std::nullopt;
}

}  // namespace

// Set gives the copies their places, so a copied section is numbered from (0, 0).
TileGrid::TileGrid(const TileMap& tileMap) : TileMap(tileMap.RowCount(), tileMap.ColCount()) {
    for (int row = 0; row < RowCount(); ++row) {
        for (int col = 0; col < ColCount(); ++col) {
            if (const TilePtr& tile = tileMap(row, col)) Set(row, col, tile->Copy());
        }
    }
}

Tile* TileGrid::Set(int row, int col, TilePtr tile) {
    const TilePtr& stored = Checked(row, col) = std::move(tile);
    // A section writes into its parent's cells, for which its own coordinates would be wrong.
    if (stored && !isSection) {
        stored->row = row;
        stored->col = col;
    }
    return stored.get();
}

Tile& TileGrid::GetOrAdd(int row, int col) {
    Tile* tile = (*this)(row, col);
    return tile ? *tile : *Set(row, col, Tile::Make());
}

int TileGrid::ValidTileCount() const {
    int count = 0;
    ForEachTile([&](Tile&, int, int) { ++count; });
    return count;
}

Tile::FloorType TileGrid::FloorTypeOf(MapOrdinalDirections neighbours) {
    using enum MapOrdinalDirections;
    const MapDirections sides = Geometry::OrdinalToCardinalDir(neighbours);
    // The two enums share their values up to 15, so sides of value 7 become FloorType::Top without
    // a table.
    if (sides != MapDirections::Everything) return static_cast<Tile::FloorType>(sides);
    // With all sides present, the first missing diagonal decides: a cell lacking both north-west
    // and south-east is a TopLeftCorner.
    if (!HasFlag(neighbours, NorthWest)) return Tile::FloorType::TopLeftCorner;
    if (!HasFlag(neighbours, NorthEast)) return Tile::FloorType::TopRightCorner;
    if (!HasFlag(neighbours, SouthWest)) return Tile::FloorType::BotLeftCorner;
    if (!HasFlag(neighbours, SouthEast)) return Tile::FloorType::BotRightCorner;
    return Tile::FloorType::Center;
}

// Cells off the grid fail like empty ones. An excluded first cell still uses up one of maxTiles,
// so 40 then tests at most 39 cells. Without endOnFailure the count goes on past gaps.
int TileGrid::CountTilesInDir(int row, int col, const std::function<bool(const Tile&)>& test, MapOrdinalDirections dir,
                              bool excludeFirstTile, int maxTiles, bool endOnFailure) const {
    const IntVec2 step = Geometry::GetDirectionalOffset(dir);
    int count = 0;
    for (int n = excludeFirstTile ? 1 : 0; n < maxTiles; ++n) {
        if (Holds(row + n * step.x, col + n * step.y, test)) {
            ++count;
        } else if (endOnFailure) {
            break;
        }
    }
    return count;
}

TileGrid TileGrid::Padded(int topPadding, int rightPadding, int botPadding, int leftPadding) const {
    TileGrid padded(RowCount() + topPadding + botPadding, ColCount() + leftPadding + rightPadding);
    // The tiles are shared, so the source grid sees their new places too: with topPadding 2, row 3
    // becomes 5.
    ForEachTile([&](Tile&, int row, int col) { padded.Set(row + topPadding, col + leftPadding, Row(row)[col]); });
    return padded;
}

// Rows are visited from the top and changes fall above the current one, so tiles added or altered
// here are not visited again in this pass.
void TileGrid::FinalizeTerrain() {
    ForEachTile([&](const Tile& tile, int row, int col) {
        if (row < wallHeight || !tile.IsFloorOrPit()) return;
        // Counts the cells above that are neither floor nor pit, up to 4; those beyond the top
        // edge count too.
        int gap = 0;
        while (gap <= wallHeight && !Holds(row - gap - 1, col, &Tile::IsFloorOrPit)) ++gap;
        if (gap == 0) return;
        const bool fitsWall = gap > wallHeight;
        // At row 10, a gap of 4 turns rows 7 to 9 into wall and leaves row 6 as it was, while a
        // gap of 2 turns rows 6 to 9 into floor. The bound of 0 matters at row 3, where four rows
        // up is -1.
        const int top = std::max(0, row - (fitsWall ? wallHeight : wallHeight + 1));
        for (int above = top; above < row; ++above)
            GetOrAdd(above, col).terrain = fitsWall ? Terrain::Wall : Terrain::Floor;
    });
}

bool TileGrid::SkipTile(const Tile* curTile, TileLayer layer) {
    if (!curTile) return true;
    switch (layer) {
        case TileLayer::Overlay: return curTile->overlay == Tile::OverlayType::None;
        case TileLayer::Wall: return !curTile->IsWall();
        case TileLayer::Pit: return !curTile->IsPit();
        case TileLayer::Floor: return !curTile->IsFloor();
        default: return curTile->layers[layer].tileSetID == 0;
    }
}

void TileGrid::InitLayerVertices(bool forceVertexUpdate, const std::string& forceTileSet) {
    if (!layerVertexData.empty() && !forceVertexUpdate) return;
    layerVertexData.assign(tileLayerCount, {});
    ForEachTile([&](const Tile& tile, int row, int col) {
        for (size_t layer = 0; layer < tileLayerCount; ++layer)
            AddQuad(layerVertexData[layer], tile, {row, col}, static_cast<TileLayer>(layer), forceTileSet);
    });
}

void TileGrid::InitVertices(TileLayer layer, const std::string& forceTileSet) {
    // InitLayerVertices must have run before, or at() throws std::out_of_range.
    LayerVertexData& data = layerVertexData.at(static_cast<size_t>(layer)) = {};
    ForEachTile([&](const Tile& tile, int row, int col) { AddQuad(data, tile, {row, col}, layer, forceTileSet); });
}

void TileGrid::Print(std::string_view layerName, std::optional<TileLayer> tileLayer) const {
    if (!Row(0)) return Log::Info("Null TileGrid");
    const std::string option = ToLower(layerName);
    std::string text;
    for (int row = 0; row < RowCount(); ++row, text += '\n') {
        for (int col = 0; col < ColCount(); ++col) {
            const Tile* tile = Find(row, col);
            // An empty cell shows a dash under whatever option, so an unknown option comes to
            // light at the first tile.
            const std::optional<std::string> mark = tile ? MarkOf(*tile, option, tileLayer) : "-";
            if (!mark) return Log::Info("Invalid tileGrid print option");
            text += *mark;
        }
    }
    Log::Info("{}", text);
}

void TileGrid::PrintTileCount() const {
    Row(0) ? Log::Info("Non null tile count: {}", ValidTileCount()) : Log::Info("Null TileGrid");
}
