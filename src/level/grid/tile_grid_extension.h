#pragma once

#include "core/grid_types.h"
#include "level/grid/tile_grid.h"

class SceneObject;
class Tile;

// A toolbox over grids of tiles. Bounds, copying, padding and printing are members of TileGrid.
class TileGridExtension {
public:
    using Test = std::function<bool(const Tile&)>;
    // Cells as (row, column), each with the directions in which members of one group lie.
    using Group = std::vector<Vec2WithDir>;

    // Copies of the tiles within the rectangle around all floors and pits or, if asked, around all tiles.
    static TileGrid Trim(const TileGrid& grid, bool trimNullOnly = false);

    // The areas of passing tiles, which corners join too, each in the order of a flood fill from its first cell. A tile
    // that stands alone gives an empty group.
    static std::vector<Group> GetConnectedTileGroups(const TileGrid& grid, const Test& groupTest);
    // The groups, and for each the ring of failing tiles around it.
    static std::pair<std::vector<Group>, std::vector<Group>> GetConnectedTileGroupOutlines(const TileGrid& grid,
                                                                                           const Test& groupTest);

    // Marks the tile under each object tagged "Obstacle". The grid's top left is at the parent, or the world's origin.
    static void MarkObstacles(const TileGrid& grid, const SceneObject* parentObject = nullptr);
};

// A TileGrid is a tile map, so the same operations serve.
using TileMapExtension = TileGridExtension;
