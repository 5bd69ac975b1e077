/*
 * Finds the tile of one footprint cell, runs the test group on it, then writes marks, terrain and
 * each named layer. Marks are or-ed in, so a tiler can set one but not clear it.
 */
#include "decoration/auto_tiler.h"

#include "decoration/rules/grid_test.h"
#include "engine/base/random.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"

void AutoTiler::Apply(const TileGrid& tileGrid, const FootprintCell& cell) const {
    Tile* tile = tileGrid.Find(cell.row, cell.col);
    if (!tile || !testGroup.Test(tileGrid, cell)) return;
    tile->hasEnemy |= markAsEnemy;
    tile->obstacle |= markAsObstacle;
    if (terrain) tile->terrain = *terrain;

    Rng& looks = Random::Looks();
    for (const TileLayer name : tileLayerNames) {
        TileLayerData& layer = tile->layers[name];
        if (!tileSetIDs.empty()) {
            layer.tileSetID = looks.Pick(tileSetIDs);
            if (!tileSetName.empty()) layer.SetTileSetName(tileSetName);
        }
        // Flips are assigned, so a tiler without them resets the layer's flip to false, and it
        // draws no random number for it.
        layer.flipX = flipX && looks.Value() <= flipXChance;
        layer.flipY = flipY && looks.Value() <= flipYChance;
        layer.hasDoodad |= markAsDoodad;
    }
}

AutoTiler AutoTiler::When(GridTestGroup tests) const {
    AutoTiler narrowed = *this;
    narrowed.testGroup = std::move(tests);
    return narrowed;
}
