#pragma once

#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"

// A grid from rows of characters: floor '.', pit '~', wall face '=', solid '#', and a blank for no tile. The doorway
// marks "^v><" are floor.
inline TileGrid GridOf(const std::vector<std::string>& rows) {
    constexpr std::string_view terrains = " .=#~", doorways = " ^v><";
    TileGrid grid(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            const char symbol = rows[row][col];
            if (symbol == ' ') continue;
            const bool isDoorway = doorways.find(symbol) != doorways.npos;
            Tile* tile =
                grid.Set(row, col, Tile::Make(static_cast<Tile::TerrainType>(terrains.find(isDoorway ? '.' : symbol))));
            if (isDoorway) tile->connection = static_cast<Tile::ConnectionType>(doorways.find(symbol));
        }
    }
    return grid;
}

// The terrain, in the same characters.
inline std::vector<std::string> PictureOf(const TileGrid& grid) {
    std::vector<std::string> rows(grid.RowCount(), std::string(grid.ColCount(), ' '));
    grid.ForEachTile(
        [&](const Tile& tile, int row, int col) { rows[row][col] = " .=#~"[static_cast<int>(tile.terrain)]; });
    return rows;
}
