// The wind terraces: archways and pillars of pale stone, windows and arches open onto the sky, banners and chimes,
// busts and shields below the walls, benches, targets and flags, and the grates, rugs, trap doors and inlaid slabs of
// their floors. The Lightning floors take several of these pieces into their own atlas.

#include "decoration/catalogue/open_air.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

using namespace recipe_words;
using namespace open_air;

// The three wall doodad layers must be free. With no rows given the tests cover the whole
// footprint; with rows they are narrowed to those, which lets a footprint reach beyond the wall's
// face.
std::vector<TileRule> open_air::BareWall(const std::vector<int>& rows) {
    std::vector<TileRule> rules = {HasDoodadTest::NoWallDoodad3SetTest(), HasDoodadTest::NoWallDoodad2SetTest(),
                                   HasDoodadTest::NoWallDoodadSetTest()};
    if (!rows.empty()) {
        for (TileRule& rule : rules) rule = rule.Rows(rows);
    }
    return rules;
}

// The footprint is six columns by five rows: a post at each side and a four-wide passage between
// them, which has to be floor in all five rows.
Recipe open_air::Archway(std::string_view spawns, std::string_view spacingGroup) {
    // These rows and columns are the W cells of the group's pattern below. If the pattern changes,
    // this selection and the passage's columns 1 to 4 must change with it.
    const auto onPosts = [](const TileRule& rule) { return rule.Rows({2, 3, 4}).Cols({0, 5}); };
    // The test for floor to the south is narrowed by row but not by column, so it holds for the
    // cells under both posts as well as for the passage.
    return Recipe()
        .Priority(10)
        .Chance(0.5f)
        .Spacing(1)
        .SpacingGroup(spacingGroup)
        .Spawns(spawns, Vec2(3, 5))
        .Group("EarthArchwayDoodads", "O . . . . O / O . . . . O / W . . . . W / W . . . . W / W . . . . W")
        .Tests({onPosts(TerrainTypeTest::Wall()), TerrainTypeTest::Floor().Cols({1, 2, 3, 4}),
                AdjTileTest::FloorSouth().Rows({lastLine}), onPosts(HasDoodadTest::NoWallDoodadSetTest()),
                ObstacleTest::IsNotObstacleTest()});
}

// Sets no footprint; the caller adds it with Group. That group has to be three rows high, because
// the test for floor below is tied to row 2. In a taller one it would look at a row in the middle
// of the window.
Recipe open_air::Window(std::string_view spawns, std::string_view spacingGroup, float chance) {
    // The tiler holds a single id, so the draw for each cell can only give 1024 on the Wall layer.
    // It sets no doodad mark of its own.
    return Recipe()
        .Chance(chance)
        .Spacing(2)
        .SpacingGroup(spacingGroup)
        .Spawns(spawns, Vec2(0, 0))
        .Tests(std::vector<TileRule>{TerrainTypeTest::Wall(), AdjTileTest::NoConnectionSouth()} + BareWall() +
               std::vector<TileRule>{AdjTileTest::WallEast().Rows(wallRows), AdjTileTest::WallWest().Rows(wallRows),
                                     TerrainTypeTest::NotPit(), AdjTileTest::NoPitSurround2(),
                                     AdjTileTest::NoObstacleSouth3(), AdjTileTest::FloorSouth().Rows({2}),
                                     Adjacent(IsOverlay, North, 3).Rows({0})})
        .Tiler({.tileSetIDs = {1024}, .tileLayerNames = {Wall}});
}

// Close to the window's tests, but it asks neither for floor to the south nor for a clear space
// there, so an arch may stand above cells that would turn a window away. The bare wall tests are
// kept to wallRows here, while the window applies them to every row.
std::vector<TileRule> open_air::WallArchTests() {
    return std::vector<TileRule>{AdjTileTest::WallEast().Rows(wallRows),
                                 AdjTileTest::WallWest().Rows(wallRows),
                                 TerrainTypeTest::Wall(),
                                 TerrainTypeTest::NotPit(),
                                 AdjTileTest::NoPitSurround2(),
                                 Adjacent(IsOverlay, North, 3).Rows({0})} +
           BareWall(wallRows);
}

// Shared by the grates of rooms and of hallways. It gives no size and no object to spawn, and its
// chance of 0.02 and spacing of 12 are defaults that a caller may replace.
Recipe open_air::FloorGrate(std::string_view spacingGroup, bool inHallway) {
    std::vector<TileRule> rules = {TerrainTypeTest::Floor()};
    // Only a room's grate needs the wider FloorSurround2 and a floor layer without a set tile. A
    // hallway's grate makes do with FloorSurround, added further down, and accepts floor that
    // already has its tile set.
    if (!inHallway)
        rules = rules + std::vector<TileRule>{AdjTileTest::FloorSurround2(), HasDoodadTest::NoFloorSetTest()};
    rules = rules + std::vector<TileRule>{HasDoodadTest::NoFloorDoodadSetTest(),
                                          HasDoodadTest::NoFloorDoodad2SetTest(),
                                          ObstacleTest::IsNotObstacleTest(),
                                          PathTypeTest::None(),
                                          ConnectionTypeTest::None(),
                                          AdjTileTest::NoObstacleSurround2()};
    if (inHallway) rules = rules + std::vector<TileRule>{AdjTileTest::FloorSurround(), RoomStubTest::Hallway()};
    Recipe recipe = Recipe().Chance(0.02f).Spacing(12).SpacingGroup(spacingGroup).Tests(rules);
    // On for both kinds, so a caller whose grate is made of tiles alone has to switch it off
    // again.
    recipe.deco->spawnTemplate = true;
    // These are the two layers that the rules above require to be free, so a grate that has been
    // placed keeps a second one off its cells.
    return recipe.Marks({FloorDoodad2}).Marks({FloorDoodad});
}

namespace {

// What hangs on a wall's face above open floor.
std::vector<TileRule> WallRackTests() {
    // Row 2 is taken as the lowest row of the face, so the footprints that use these tests are
    // three rows high. Unlike a window, a rack asks nothing about the overlay above it.
    return std::vector<TileRule>{TerrainTypeTest::Wall()} + BareWall() +
           std::vector<TileRule>{AdjTileTest::WallEast().Rows(wallRows),
                                 AdjTileTest::WallWest().Rows(wallRows),
                                 TerrainTypeTest::NotPit(),
                                 AdjTileTest::NoPitSurround2(),
                                 AdjTileTest::NoObstacleSouth3(),
                                 AdjTileTest::FloorSouth().Rows({2})};
}

// Something to practise on, against a northern wall outside the hallways.
Recipe PracticeMark(std::string_view spawns, float chance) {
    // The footprint is one column of two floor cells, and the wall is looked for from row 0 only,
    // since the lower cell has the upper one to its north.
    return Recipe()
        .Chance(chance)
        .Spacing(2)
        .Spawns(spawns, Vec2(0.5f, 1.5f))
        .Group("ArmorDisplayDeco", "F / F")
        .Tests({TerrainTypeTest::Floor(), HasDoodadTest::NoFloorDoodadSetTest(), ObstacleTest::IsNotObstacleTest(),
                ConnectionTypeTest::None(), AdjTileTest::WallNorthRow0(), AdjTileTest::NoPitSurround2(),
                HasEnemyTest::NoEnemyTest(), RoomStubTest::NotHallway()});
}

// A strip of a hallway grate's tiles, down the hallway or across it: its first edge, the rows (or columns) of the
// grate's middle given by their place in it, and its last edge.
IntGrid GrateStrip(const std::vector<int>& middles, bool across) {
    // The two extra places are the edges. The grate is a block of five by five ids in an atlas 32
    // ids wide, with 813 at its top left and 945 at its bottom right. A strip across uses the
    // block's top and bottom rows, a strip down its left and right columns.
    const int length = static_cast<int>(middles.size()) + 2;
    IntGrid ids = across ? IntGrid(2, length) : IntGrid(length, 2);
    for (int i = 0; i < length; ++i) {
        // Steps 0 and 4 are the edges, so the middles should stay within 1 to 3. For {3, 1, 2} the
        // steps are 0, 3, 1, 2, 4, and down a hallway the left column becomes 813, 909, 845, 877,
        // 941. With no middles the two edges meet and the list is not read.
        const int step = i == 0 ? 0 : i == length - 1 ? 4 : middles[static_cast<size_t>(i - 1)];
        if (across) {
            // 941 is 813 + 4 * 32, the block's bottom row; 817 in the other branch is 813 + 4, its
            // right column.
            ids(0, i) = 813 + step;
            ids(1, i) = 941 + step;
        } else {
            ids(i, 0) = 813 + 32 * step;
            ids(i, 1) = 817 + 32 * step;
        }
    }
    return ids;
}

}  // namespace

// -- Wall features

DECORATION(AirArchwayDeco) { return Archway("Environment/Air/AirArchway", "AirPillars"); }

DECORATION(AirWindowDeco) {
    return Window("Environment/Air/AirWindow", "AirWindow", 0.8f).Group("AirWindow", "W3 W3 / W3 W3 / W3 W3");
}

// One column wider than the small window and in the same spacing group, "AirWindow", so a change
// to that name has to be made in both.
DECORATION(AirWindowLargeDeco) {
    return Window("Environment/Air/AirWindowLarge", "AirWindow", 0.7f)
        .Group("AirWindowLarge", "W3 W3 W3 / W3 W3 W3 / W3 W3 W3");
}

DECORATION(AirWallArchDeco) {
    return Recipe()
        .Chance(0.5f)
        .Spacing(6)
        .Spawns("Environment/Air/AirWallArch", Vec2(0, 0))
        .Group("AirWallArch0", "W3 W3 W3 / W3 W3 W3 / W3 W3 W3")
        .Tests(WallArchTests());
}

// Takes the spacing group that the archway uses too. The five ids lie 32 apart, which is one
// column read down the atlas, from the overlay through three wall rows to the floor.
DECORATION(AirWallPillarDeco) {
    return Like("WallPillarDecoration")
        .Spacing(4)
        .SpacingGroup("AirPillars")
        .Group("WallPillar2", "O / W3 / W3 / W3 / F", Ids({{19}, {51}, {83}, {115}, {147}}));
}

DECORATION(AirBowsDeco) {
    return Recipe()
        .Chance(0.3f)
        .Spacing(4)
        .Spawns("Environment/Air/AirBows", Vec2(0, 0))
        .Group("AirBows", "W W / W W / W W")
        .Tests(WallRackTests());
}

// Same tests, footprint, chance and spacing as the bows; only the spawned piece and the group's
// name differ.
DECORATION(AirArrowCaseDeco) {
    return Recipe()
        .Chance(0.3f)
        .Spacing(4)
        .Spawns("Environment/Air/AirArrowCase", Vec2(0, 0))
        .Group("AirArrowBase", "W W / W W / W W")
        .Tests(WallRackTests());
}

// Marks the same three layers that BareWall tests, so wall pieces that use those tests stay off
// its cells. It does not ask for floor beneath it.
DECORATION(AirWindmillDeco) {
    return Recipe()
        .Size(3, 2)
        .Chance(0.2f)
        .Spacing(4)
        .SpacingGroup("AirWindmill")
        .Spawns("Environment/Air/AirWindmill", Vec2(0, 0))
        .Tests(std::vector<TileRule>{TerrainTypeTest::Wall()} + BareWall() +
               std::vector<TileRule>{AdjTileTest::WallEast(), AdjTileTest::WallWest()})
        .Marks({WallDoodad})
        .Marks({WallDoodad2})
        .Marks({WallDoodad3});
}

// -- Props

DECORATION(AirFlagOverlayDeco) {
    return Recipe()
        .Size(1, 1)
        .Chance(0.2f)
        .Spacing(4)
        .Spawns("Environment/Air/AirFlagOverlay", Vec2(0, 0))
        .Tests({OverlayTypeTest::MajorCorner(), HasDoodadTest::NoOverlayDoodadSetTest(),
                AdjTileTest::NoOverlayDoodadSurround()});
}

// The flag's own cell is floor, so the usual wall doodad tests would read the wrong tile. This
// predicate is run on the tiles to the north instead, and turns the flag away where something
// already hangs on the wall behind it.
DECORATION(AirFlagDeco) {
    const auto bareWall = [](const Tile& tile) {
        return !tile.layers[WallDoodad].hasDoodad && !tile.layers[WallDoodad2].hasDoodad &&
               !tile.layers[WallDoodad3].hasDoodad;
    };
    return Recipe()
        .Size(1, 1)
        .Chance(0.15f)
        .Spacing(3)
        .SpacingGroup("AirFlagDeco")
        .Spawns("Environment/Air/AirFlag", Vec2(0, 0))
        .Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorEast(), AdjTileTest::FloorWest(),
                HasDoodadTest::NoFloorSetTest(), HasDoodadTest::NoFloorDoodad2SetTest(),
                ObstacleTest::IsNotObstacleTest(), ConnectionTypeTest::None(), AdjTileTest::WallNorthRow0(),
                AdjTileTest::NoPitSurround2(), HasEnemyTest::NoEnemyTest(), Adjacent(bareWall, North, 2)});
}

// Row 0 is the wall and row 1 the floor before it. The terrain and side wall tests are tied to a
// row; the doodad, obstacle and enemy tests are not, so both cells must pass them.
DECORATION(BronzeBustDeco) {
    return Recipe()
        .Chance(0.12f)
        .Spacing(4)
        .Spawns("Environment/Air/BronzeBust", Vec2(0.5f, 2))
        .Group("ArmorDisplayDeco", "W / F")
        .Tests({TerrainTypeTest::Wall().Rows({0}), TerrainTypeTest::Floor().Rows({1}),
                HasDoodadTest::NoFloorDoodadSetTest(), HasDoodadTest::NoWallDoodadSetTest(),
                HasDoodadTest::NoWallDoodad2SetTest(), HasDoodadTest::NoWallDoodad3SetTest(),
                ObstacleTest::IsNotObstacleTest(), ConnectionTypeTest::None(), HasEnemyTest::NoEnemyTest(),
                AdjTileTest::NoPitSurround2(), AdjTileTest::WallEastRow0(), AdjTileTest::WallWestRow0(),
                AdjTileTest::NoObstacleSurround()});
}

DECORATION(AirShieldDeco) {
    return Like("ShieldAndSwordsDecoration").Chance(0.12f).Spacing(4).Spawns("Environment/Air/AirShield");
}

DECORATION(BenchHorStoneDeco) {
    return Like("BenchHorDecoration").Chance(0.25f).Spawns("Environment/Air/BenchHorStone");
}

DECORATION(AirTargetDeco) { return PracticeMark("Environment/Air/AirTarget", 0.03f); }
DECORATION(AirTrainingDummyDeco) { return PracticeMark("Environment/Air/AirTrainingDummy", 0.1f); }

// Two cells side by side, so the wall to the north is required of both and needs no row. Unlike
// PracticeMark, it also wants FloorDoodad2 free.
DECORATION(ArcheryTargetDeco) {
    return Recipe()
        .Chance(0.1f)
        .Spacing(2)
        .Spawns("Environment/Air/ArcheryTarget", Vec2(0, 1))
        .Group("ArcheryTargetDeco", "F F")
        .Tests({TerrainTypeTest::Floor(), HasDoodadTest::NoFloorDoodadSetTest(), HasDoodadTest::NoFloorDoodad2SetTest(),
                ObstacleTest::IsNotObstacleTest(), ConnectionTypeTest::None(), AdjTileTest::WallNorth(),
                AdjTileTest::NoPitSurround2(), HasEnemyTest::NoEnemyTest(), RoomStubTest::NotHallway()});
}

// -- Floor grates: a grate object over an open stretch of floor whose own tiles go, or in a hallway a strip of grate
// tiles over floor made empty.

DECORATION(AirFloorGrateBaseDeco) { return FloorGrate("AirFloorDoodadLarge", false); }

// The stamp changes only the middle two by two cells of the floor: zeros leave a cell's layer
// alone, so the outer ring keeps its tiles.
DECORATION(AirFloorGrateDeco) {
    return Like("AirFloorGrateBaseDeco")
        .Size(4, 4)
        .Chance(0.18f)
        .Spawns("Environment/Air/AirFloorGrate", Vec2(0, 0))
        .Group("AirFloorHallwayGrate0", Floor,
               Ids({{0, 0, 0, 0}, {0, 1024, 1024, 0}, {0, 1024, 1024, 0}, {0, 0, 0, 0}}));
}

// Keeps the base's chance of 0.02, and its tiler works on the whole footprint instead of only the
// middle.
DECORATION(AirFloorGrateLargeDeco) {
    return Like("AirFloorGrateBaseDeco")
        .Size(4, 5)
        .Spawns("Environment/Air/AirFloorGrateLarge", Vec2(0, 0))
        .Tiler(emptyFloor);
}

// Strips are two cells wide and 11, 8 or 5 long down the hallway, or 5, 8 or 11 long across it:
// the number of middles plus the two edges.
DECORATION(AirFloorHallwayGrateDeco) {
    Recipe recipe = FloorGrate("AirFloorDoodadLarge", true).Chance(0.2f);
    // FloorGrate switched this on, but the hallway's grate names no object to spawn and consists
    // of tiles only.
    recipe.deco->spawnTemplate = false;
    recipe.Group("AirFloorHallwayGrate0", FloorDoodad, GrateStrip({1, 2, 2, 3, 1, 2, 1, 2, 2}, false))
        .Group("AirFloorHallwayGrate1", FloorDoodad, GrateStrip({1, 2, 2, 3, 1, 2}, false))
        .Group("AirFloorHallwayGrate2", FloorDoodad, GrateStrip({3, 1, 2}, false))
        .Group("AirFloorHallwayGrate3", FloorDoodad, GrateStrip({1, 2, 3}, true))
        .Group("AirFloorHallwayGrate4", FloorDoodad, GrateStrip({1, 2, 3, 1, 2, 3}, true))
        .Group("AirFloorHallwayGrate5", FloorDoodad, GrateStrip({1, 2, 3, 1, 2, 3, 1, 2, 3}, true));
    return recipe.Tiler(emptyFloor);
}

// -- Large floor tiles, rugs and trap doors

DECORATION(AirLargeFloorTileDeco) {
    return Like("LargeFloorTileDecoration")
        .Chance(0.025f)
        .Group("LargeFloorTile3", Floor, Ids({{284, 285}, {316, 317}}))
        .Group("LargeFloorTile4", Floor, Ids({{278, 279}, {310, 311}}))
        .Tests({HasDoodadTest::NoFloorDoodad2SetTest(), ObstacleTest::IsNotObstacleTest()});
}

// Rarer pieces than the plain large tiles, in the spacing group of the grates, rugs and trap
// doors. They are stamped on Floor but mark FloorDoodad, the layer that rugs and trap doors test
// before they are placed.
DECORATION(AirLargeFloorTileSpecialDeco) {
    Recipe recipe = Like("AirLargeFloorTileDeco").Chance(0.025f).Spacing(10).SpacingGroup("AirFloorDoodadLarge");
    // Drops the inherited stamps, among them LargeFloorTile3 and LargeFloorTile4. This has to come
    // before the new groups are added, or they would be dropped too.
    recipe.deco->gridDecoGroups = {};
    return recipe.Group("LargeFloorTile0", Floor, Ids({{216, 217}, {248, 249}}))
        .Group("LargeFloorTile1", Floor, Ids({{218, 219}, {250, 251}}))
        .Group("LargeFloorTile2", Floor, Ids({{220, 221}, {252, 253}}))
        .Marks({FloorDoodad});
}

// All four sizes are built from one block of six by four ids, with corners 900, 905, 996 and 1001.
// The centre piece, 934 and 935 over 966 and 967, appears once in each; larger rugs repeat 933 and
// the edge tiles around it. When adding a size, keep those four together.
DECORATION(AirRugDeco) {
    return Recipe()
        .Chance(0.2f)
        .Spacing(12)
        .SpacingGroup("AirFloorDoodadLarge")
        .Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround2(), HasDoodadTest::NoFloorDoodadSetTest(),
                ConnectionTypeTest::None(), ObstacleTest::IsNotObstacleTest()})
        .Group("AirRug0", FloorDoodad,
               Ids({{900, 901, 902, 903, 904, 905},
                    {932, 933, 934, 935, 933, 937},
                    {964, 933, 966, 967, 933, 969},
                    {996, 997, 998, 999, 1000, 1001}}))
        .Group("AirRug1", FloorDoodad,
               Ids({{900, 904, 901, 902, 903, 904, 901, 905},
                    {932, 933, 933, 934, 935, 933, 933, 937},
                    {964, 933, 933, 966, 967, 933, 933, 969},
                    {996, 1000, 997, 998, 999, 1000, 997, 1001}}))
        .Group("AirRug2", FloorDoodad,
               Ids({{900, 902, 903, 905},
                    {964, 933, 933, 969},
                    {932, 934, 935, 937},
                    {964, 966, 967, 969},
                    {932, 933, 933, 937},
                    {996, 998, 999, 1001}}))
        .Group("AirRug3", FloorDoodad,
               Ids({{900, 904, 902, 903, 904, 905},
                    {964, 933, 933, 933, 933, 969},
                    {932, 933, 934, 935, 933, 937},
                    {964, 933, 966, 967, 933, 969},
                    {932, 933, 933, 933, 933, 937},
                    {996, 1000, 998, 999, 1000, 1001}}));
}

// It has no size of its own: only its small kind is placed.
DECORATION(AirTrapDoorDeco) {
    // Both layers marked here are also tested above, so trap doors do not overlap each other. The
    // small kind replaces the chance with its own.
    return Recipe()
        .Chance(1.01f)
        .Spacing(20)
        .SpacingGroup("AirFloorDoodadLarge")
        .Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround(), HasDoodadTest::NoFloorSetTest(),
                HasDoodadTest::NoFloorDoodadSetTest(), HasDoodadTest::NoFloorDoodad2SetTest(),
                ObstacleTest::IsNotObstacleTest(), AdjTileTest::NoPitSurround2(), PathTypeTest::None(),
                ConnectionTypeTest::None()})
        .Marks({FloorDoodad2})
        .Marks({FloorDoodad});
}

// The three by three stamp supplies the footprint that the base lacks. Its rows start at 689, 721
// and 753, one atlas row of 32 ids apart.
DECORATION(AirTrapDoorDecoSmall) {
    return Like("AirTrapDoorDeco")
        .Chance(0.015f)
        .Group("AirTrapDoorDeco0", FloorDoodad, Ids({{689, 690, 691}, {721, 722, 723}, {753, 754, 755}}));
}
