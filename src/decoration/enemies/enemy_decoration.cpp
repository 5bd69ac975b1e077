/*
 * Sets up rectangles of free floor for enemies: a fixed size, tests for floor without obstacles,
 * and a tiler that marks the cells as taken by enemies when the rectangle is placed.
 */
#include "decoration/enemies/enemy_decoration.h"

#include "core/grid_types.h"
#include "decoration/auto_tiler.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"

EnemyDecoration::EnemyDecoration(int rows, int cols) {
    dimensions = GridDimensions(rows, rows, cols, cols);
    placementTests = {TerrainTypeTest::Floor(), ObstacleTest::IsNotObstacleTest()};
    autoTilers = {AutoTiler::MarkAsEnemy()};
}

EnemyDecoration EnemyDecoration::AwayFromWalls(int size) {
    EnemyDecoration slot(size, size);
    slot.placementTests.push_back(AdjTileTest::FloorPitSurround1());
    return slot;
}

void EnemyDecoration::Claim(const DecoSite& site) {
    Place(site);
    spawnPositions.clear();
    spawnOrigins.clear();
}
