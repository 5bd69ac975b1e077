// Marks that tell the grid which cells a room's own props take, so that generated ones keep away. They spawn nothing.

#include "decoration/catalogue/recipe.h"
#include "decoration/rules/tile_tests.h"

using namespace recipe_words;

namespace {

// The id that both clearing entries below lay on their layer. emptyFloor in open_air.h holds the
// same number on its own, so the two have to change together.
constexpr int transparentTile = 1024;

// The one-cell start for most entries here. DECORATION_SIZES then replaces only the size, rows
// before columns, so a 1x4 variant is one row of four cells with the tests and tilers of its base.
Recipe OneCell() { return Recipe().Size(1, 1); }

// Starts from ObstacleDecoration, so the free floor test and the obstacle mark come along, and
// each call of Tests adds to them. Size 2 thus needs free floor, no doodad on the two lower floor
// layers, and the surroundings that its own entry asks for.
Recipe LargeObstacle(int size) {
    return Like("ObstacleDecoration").Size(size, size).Tests({NoDoodad({FloorDoodad, FloorDoodad2})});
}

}  // namespace

DECORATION(ObstacleDecoration) { return OneCell().Tests({FreeFloor()}).Obstacle(); }
DECORATION(ObstacleDecoration2x2) {
    return LargeObstacle(2).Tests({AdjTileTest::FloorSurround2(), AdjTileTest::NoObstacleSurround2()});
}
DECORATION(ObstacleDecoration3x3) {
    return LargeObstacle(3).Tests({AdjTileTest::FloorSurround3(), AdjTileTest::NoObstacleSurround3()});
}
// Unlike the two smaller sizes it does not ask for floor around it, but it also wants the third
// floor layer free of doodads.
DECORATION(ObstacleDecoration6x6) {
    return LargeObstacle(6).Tests({NoDoodad({FloorDoodad3}), AdjTileTest::NoObstacleSurround2()});
}

// Adds no rule of its own, so neither the terrain nor earlier marks are asked about, unlike
// ObstacleDecoration.
DECORATION(ObstacleNoTestDeco) { return OneCell().Obstacle(); }
DECORATION_SIZES(ObstacleNoTestDeco, {"ObstacleNoTestDeco1x2", {1, 2}}, {"ObstacleNoTestDeco1x4", {1, 4}},
                 {"ObstacleNoTestDeco1x6", {1, 6}}, {"ObstacleNoTestDeco2x2", {2, 2}},
                 {"ObstacleNoTestDeco2x3", {2, 3}}, {"ObstacleNoTestDeco3x2", {3, 2}},
                 {"ObstacleNoTestDeco3x3", {3, 3}}, {"ObstacleNoTestDeco3x4", {3, 4}},
                 {"ObstacleNoTestDeco3x8", {3, 8}}, {"ObstacleNoTestDeco4x6", {4, 6}});

// The wall test carries over to the sizes below, so all of their cells must be wall; the NoTest
// entries after it drop that demand.
DECORATION(WallDoodadDecoration) { return OneCell().Tests({TerrainTypeTest::Wall()}).Marks({WallDoodad}); }
DECORATION_SIZES(WallDoodadDecoration, {"WallDoodadDeco2x2", {2, 2}}, {"WallDoodadDeco2x3", {2, 3}});

DECORATION(WallDoodadDecoNoTest) { return OneCell().Marks({WallDoodad}); }
DECORATION_SIZES(WallDoodadDecoNoTest, {"WallDoodadDecoNoTest2x1", {2, 1}}, {"WallDoodadDecoNoTest2x2", {2, 2}},
                 {"WallDoodadDecoNoTest2x3", {2, 3}}, {"WallDoodadDecoNoTest3x2", {3, 2}},
                 {"WallDoodadDecoNoTest3x3", {3, 3}});

DECORATION(WallDoodad3DecoNoTest) { return OneCell().Marks({WallDoodad3}); }
DECORATION_SIZES(WallDoodad3DecoNoTest, {"WallDoodad3DecoNoTest3x4", {3, 4}}, {"WallDoodad3DecoNoTest3x2", {3, 2}});

// NoWallDoodads reads only the first three of these layers. The fourth mark matters just to rules
// that name WallDoodad4.
DECORATION(WallDoodadAllDeco) { return OneCell().Marks({WallDoodad, WallDoodad2, WallDoodad3, WallDoodad4}); }
DECORATION_SIZES(WallDoodadAllDeco, {"WallDoodadAllDeco2x2", {2, 2}}, {"WallDoodadAllDeco3x1", {3, 1}},
                 {"WallDoodadAllDeco3x2", {3, 2}}, {"WallDoodadAllDeco3x3", {3, 3}});

// Takes the three layers that NoFloorDoodads reads, so a rule with that test fails on these cells.
DECORATION(FloorDoodadAllDeco) { return OneCell().Marks({FloorDoodad, FloorDoodad2, FloorDoodad3}); }
DECORATION_SIZES(FloorDoodadAllDeco, {"FloorDoodadAll1x2Deco", {1, 2}}, {"FloorDoodadAll1x3Deco", {1, 3}},
                 {"FloorDoodadAll1x6Deco", {1, 6}}, {"FloorDoodadAll2x2Deco", {2, 2}},
                 {"FloorDoodadAll2x3Deco", {2, 3}}, {"FloorDoodadAll3x1Deco", {3, 1}},
                 {"FloorDoodadAll3x3Deco", {3, 3}}, {"FloorDoodadAll3x8Deco", {3, 8}},
                 {"FloorDoodadAll4x4Deco", {4, 4}}, {"FloorDoodadAll4x5Deco", {4, 5}},
                 {"FloorDoodadAll5x4Deco", {5, 4}}, {"FloorDoodadAll6x6Deco", {6, 6}});

// Takes the first layer alone: a rule that asks only about FloorDoodad2 or FloorDoodad3 can still
// pass here.
DECORATION(FloorDoodadDecoration) { return OneCell().Marks({FloorDoodad}); }
DECORATION_SIZES(FloorDoodadDecoration, {"FloorDoodad1x2Decoration", {1, 2}}, {"FloorDoodad2x2Decoration", {2, 2}},
                 {"FloorDoodad4x4Decoration", {4, 4}}, {"FloorDoodad6x6Decoration", {6, 6}});

DECORATION(FloorDoodad2Decoration) { return OneCell().Marks({FloorDoodad2}); }
DECORATION_SIZES(FloorDoodad2Decoration, {"FloorDoodad2_2x2Decoration", {2, 2}},
                 {"FloorDoodad2_4x4Decoration", {4, 4}});

// These two leave a hole for a prop that draws its own floor or wall.
DECORATION(FloorClearDeco) { return OneCell().Tiler({.tileSetIDs = {transparentTile}, .tileLayerNames = {Floor}}); }
DECORATION_SIZES(FloorClearDeco, {"FloorClear2x2Deco", {2, 2}}, {"FloorClear2x3Deco", {2, 3}},
                 {"FloorClear4x4Deco", {4, 4}}, {"FloorClear4x5Deco", {4, 5}});

DECORATION(WallClearDeco) { return OneCell().Tiler({.tileSetIDs = {transparentTile}, .tileLayerNames = {Wall}}); }
DECORATION_SIZES(WallClearDeco, {"WallClear3x2Deco", {3, 2}}, {"WallClear3x3Deco", {3, 3}});

// A cut through a wall: its top, its face, and the floor at its foot.
DECORATION(OverlayAndWallDeco) {
    // No size is set here, as the entries below give it. The rows count from the top of the
    // footprint, so the floor mark in row 4 needs a footprint of five rows.
    return Recipe().MarksRows({0}, OverlayDoodad).MarksRows(faceRows, WallDoodad).MarksRows({4}, FloorDoodad);
}
DECORATION_SIZES(OverlayAndWallDeco, {"OverlayAndWallDeco5x1", {5, 1}}, {"OverlayAndWallDeco5x2", {5, 2}},
                 {"OverlayAndWallDeco5x3", {5, 3}}, {"LowerWallDeco3x3", {3, 3}});
