/*
 * Parses layer pictures, stamps matrices on tiles and keeps the stamps in named groups. Apply
 * turns a footprint cell into a row and column of the stamp, and the ApplyTileChanges of the
 * concrete stamp then writes that one tile. Pictures are parsed at construction, so a bad word
 * fails there and not while stamping.
 */
#include "decoration/grid_decorators.h"

#include <sstream>

#include "core/directions.h"
#include "core/geometry.h"
#include "core/grid_types.h"
#include "core/util/collections.h"
#include "decoration/rules/grid_test.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"

namespace {

std::optional<TileLayer> LayerOfWord(const std::string& word) {
    if (word == ".") return {};
    // Full names go first, as the short form would garble them: "W3" becomes "WallDoodad3", but
    // "WallDoodad3" would become "WallDoodadallDoodad3".
    if (const auto whole = ParseEnum<TileLayer>(word)) return whole;
    const char* family = word[0] == 'O' ? "Overlay" : word[0] == 'W' ? "Wall" : word[0] == 'F' ? "Floor" : "";
    const auto layer = ParseEnum<TileLayer>(Format("{}Doodad{}", family, word.substr(1)));
    return layer ? layer : throw std::invalid_argument(Format("\"{}\" names no doodad layer", word));
}

}  // namespace

void IGridDecorator::Apply(const TileGrid& tileGrid, const FootprintCell& cell, MapOrdinalDirections direction,
                           IntVec2 shift) const {
    const IntVec2 step = Geometry::GetDirectionalOffset(direction), size = Size();
    // A negative step counts from the far edge: in a stamp of 3 rows, offsets 0, 1 and 2 give rows
    // 2, 1 and 0, which keeps the stamp upright.
    const int decoRow = cell.rowOffset * step.x + (step.x < 0 ? size.x - 1 : 0);
    const int decoCol = cell.colOffset * step.y + (step.y < 0 ? size.y - 1 : 0);
    Tile* tile = tileGrid.Find(IntVec2(cell.row, cell.col) + shift);
    // Cells off the grid or beyond the stamp are skipped, so a footprint may be larger than its
    // stamp.
    if (tile && decoRow >= 0 && decoRow < size.x && decoCol >= 0 && decoCol < size.y)
        ApplyTileChanges(*tile, decoRow, decoCol);
}

CellLayers::CellLayers(const char* picture) {
    std::vector<std::vector<std::optional<TileLayer>>> rows(1);
    std::istringstream words(picture);
    for (std::string word; words >> word;) {
        if (word == "/") {
            rows.emplace_back();
        } else {
            rows.back().push_back(LayerOfWord(word));
        }
    }
    // The first row sets the width. A shorter row below it makes at() throw std::out_of_range,
    // while extra words in a longer one are dropped.
    tileLayerNames = Grid<std::optional<TileLayer>>(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int row = 0; row < Size().x; ++row) {
        for (int col = 0; col < Size().y; ++col) tileLayerNames(row, col) = rows[row].at(col);
    }
}

HasDoodadGridDecorator::HasDoodadGridDecorator(const CellLayers& picture, bool hasDoodad)
    : GridDecorator(BoolGrid(picture.Size().x, picture.Size().y)), layers(picture) {
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) grid(row, col) = hasDoodad;
    }
}

void HasDoodadGridDecorator::ApplyTileChanges(Tile& tile, int decoRow, int decoCol) const {
    // A false in the grid clears an existing mark; only a dot in the picture leaves it as it was.
    if (const auto layer = layers.At(decoRow, decoCol)) tile.layers[*layer].hasDoodad = grid(decoRow, decoCol);
}

void TileSetIDGridDecorator::ApplyTileChanges(Tile& tile, int decoRow, int decoCol) const {
    const auto name = decoTemplate.layers.At(decoRow, decoCol);
    if (!name || grid(decoRow, decoCol) == 0) return;
    TileLayerData& layer = tile.layers[*name];
    layer.tileSetID = grid(decoRow, decoCol);
    // Or-ing keeps a mark that an earlier stamp set, even when this template sets none.
    layer.hasDoodad |= decoTemplate.markHasDoodad;
    if (!decoTemplate.tileSetName.empty()) layer.SetTileSetName(decoTemplate.tileSetName);
}

void GridDecoGroupManager::Add(const std::string& decoGroupName, std::shared_ptr<const IGridDecorator> newGridDeco) {
    const IntVec2 size = newGridDeco->Size();
    const auto group = std::ranges::find(groups, decoGroupName, &GridDecoGroup::name);
    if (group == groups.end()) {
        groups.push_back({decoGroupName, {std::move(newGridDeco)}});
        // The first stamp fixes the group's size, and a group never exists without one, so
        // GridDecoGroup::Size can rely on front().
        AddUnique(availableDimensions, size);
    } else if (group->Size() == size) {
        group->decorators.push_back(std::move(newGridDeco));
    } else {
        throw std::invalid_argument(
            Format("Provided GridDecorator for group \"{}\" does not have matching dimensions compared to already "
                   "existing GridDecorators {}x{} vs {}x{}",
                   decoGroupName, group->Size().x, group->Size().y, size.x, size.y));
    }
}

// The pointers lead into the groups vector, so an Add that starts a new group can leave them
// dangling. Ask again after adding.
std::vector<const GridDecoGroup*> GridDecoGroupManager::GroupsOfSize(IntVec2 size) const {
    std::vector<const GridDecoGroup*> matching;
    for (const GridDecoGroup& group : groups) {
        if (group.Size() == size) matching.push_back(&group);
    }
    return matching;
}
