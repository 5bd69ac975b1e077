#pragma once

#include <optional>

#include "decoration/rules/grid_test.h"
#include "level/grid/tile.h"

class TileGrid;

// Writes the same thing to each cell of a footprint that passes its tests: marks, a terrain, or a tile on some layers.
struct AutoTiler {
    // A cell without a tile is left alone.
    void Apply(const TileGrid& tileGrid, const FootprintCell& cell) const;

    // The doodad mark on those layers, and this tiler kept to the cells that pass.
    static AutoTiler Marking(std::vector<TileLayer> layers) {
        return {.tileLayerNames = std::move(layers), .markAsDoodad = true};
    }
    AutoTiler When(GridTestGroup tests) const;

    static AutoTiler MarkAsEnemy() { return {.markAsEnemy = true}; }
    static AutoTiler MarkAsObstacle() { return {.markAsObstacle = true}; }
    static AutoTiler Pit() { return {.terrain = Tile::TerrainType::Pit}; }

    std::vector<int> tileSetIDs = {};  // One is drawn for each cell and layer.
    std::string tileSetName = {};      // Empty for the floor's own.
    std::vector<TileLayer> tileLayerNames = {};
    bool markAsDoodad = false, markAsObstacle = false, markAsEnemy = false;
    bool flipX = false, flipY = false;
    float flipXChance = 1, flipYChance = 1;
    std::optional<Tile::TerrainType> terrain = {};
    GridTestGroup testGroup = {};
};
