// The frozen cistern: frost on floors and walls, snow along the foot of the walls and on their corners, icicles that
// hang from the caps or grow from the floor, and the archways, pillars, windows, grates and banners of its halls.

#include "core/directions.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

// Builds the recipes that dress the ice halls, most of them as stamps: small grids of tile ids
// laid on a named layer or on a picture of layers. Stamps turns a list of named id grids into
// groups of one recipe, and FrostPatches supplies such a list for both floor and wall. Where a
// feature has a left and a right form, a base recipe holds the tiles as drawn for one side, and
// the variants add the neighbour rule and mirror the tiles for the other. The larger pieces spawn
// templates instead, some of them on recipes from other catalogue files. Base recipes must keep
// their names, since Like finds them by string.
class TileGrid;

using namespace recipe_words;

namespace {

// The frost, snow and icicles are drawn from the cistern's own atlas, which their stamps name in the layers.
constexpr std::string_view iceTiles = "IceTileSet";

// Neither wall nor overlay shows a cap's top corner on that side.
bool IsSideWallBeyond(const Tile& tile) {
    using enum Tile::OverlayType;
    // SideFloorSnow asks this of the cell beside the snow. Open floor fails at the first
    // condition, and a plain wall tile passes all three.
    return IsWallOrOverlay(tile) && tile.overlay != TopRightWall && tile.overlay != TopLeftWall;
}

// A footprint cell that is never tested fails where a rule is kept to it: a tiler so guarded skips exactly those cells.
struct NeverTest : TileGridTest {
    bool InternalTest(const TileGrid&, const FootprintCell&) const override { return false; }
};

// One stamp of ids on one layer, for each picture given by its rows of ids.
Recipe& Stamps(Recipe& recipe, CellLayers layers, const std::vector<std::pair<std::string, IntGrid>>& stamps) {
    // Each pair becomes a group of its own, so a recipe given four patches has four alternatives
    // of different shapes under one chance and one set of rules.
    for (const auto& [name, ids] : stamps) recipe.Group(name, layers, ids, iceTiles);
    return recipe;
}

// The same four patches of frost lie on floors and on wall faces.
std::vector<std::pair<std::string, IntGrid>> FrostPatches(std::string_view prefix, bool onWall) {
    // On a wall, patch 1 loses its third line and is two rows by three columns instead of three by
    // three. The prefix goes into the group names, giving FloorFrost0 or WallFrost0.
    return {{Format("{}0", prefix), Ids({{964, 965, 966, 967}, {996, 997, 998, 999}})},
            {Format("{}1", prefix), onWall ? Ids({{904, 905, 906}, {936, 937, 938}})
                                           : Ids({{904, 905, 906}, {936, 937, 938}, {968, 969, 970}})},
            {Format("{}2", prefix), Ids({{907, 908, 909}, {939, 940, 941}, {970, 971, 972}})},
            {Format("{}3", prefix), Ids({{910, 911, 912}, {942, 943, 944}, {974, 975, 976}})}};
}

// The base tiles are drawn for a wall on the west. For a wall on the east they are mirrored on
// FloorDoodad, the layer the base stamps them on.
Recipe SideFloorSnow(MapOrdinalDirections wallSide) {
    Recipe recipe = Like("SideFloorSnowDecorationBase").Tests({Adjacent(IsSideWallBeyond, wallSide)});
    return wallSide == East ? recipe.Mirrors(FloorDoodad) : recipe;
}

// The stamp is two rows high, and RowsAfter(0) asks only its lower row for the neighbouring wall.
// Mirroring is done on Wall because the base puts its tiles on that layer and not on a doodad
// layer.
Recipe WallCornerSnow(MapOrdinalDirections wallSides, bool mirrored) {
    Recipe recipe = Like("WallCornerSnowDecorationBase").Tests({Adjacent(IsWallOrOverlay, wallSides).RowsAfter(0)});
    return mirrored ? recipe.Mirrors(Wall) : recipe;
}

}  // namespace

DECORATION(FloorFrostDecoration) {
    // The test and the stamp both use FloorDoodad2 alone, so something on FloorDoodad does not
    // keep frost away.
    Recipe recipe = Recipe().Chance(0.03f).Tests(
        {TerrainTypeTest::Floor(), AdjTileTest::FloorSurround(), NoDoodad({FloorDoodad2}), PathTypeTest::None()});
    return Stamps(recipe, FloorDoodad2, FrostPatches("FloorFrost", false));
}

DECORATION(IceHallwayFloorDecoration) {
    // ConnectionTypeTest::None() speaks for the cell itself. This predicate is asked of the
    // neighbours on all sides, which keeps the changed floor one cell away from a connection.
    const auto noConnection = [](const Tile& tile) { return tile.connection == Tile::ConnectionType::None; };
    return Recipe()
        .Size(1, 1)
        .Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround(), PathTypeTest::None(), RoomStubTest::Hallway(),
                ConnectionTypeTest::None(), Adjacent(noConnection, Everything), AdjTileTest::NoPathSurround()})
        .Tiler({.tileSetIDs = {259, 260, 261}, .tileLayerNames = {Floor}});
}

DECORATION(IceGrateDeco) {
    // The footprint is five rows by four columns, so twenty cells must be free on all three floor
    // doodad layers.
    return Like("FloorDoodadAllDeco")
        .Size(5, 4)
        .Chance(0.1f)
        .Spacing(24)
        .Spawns("Environment/Ice/IceGrate")
        .Tests({TerrainTypeTest::Floor(), NoDoodad({FloorDoodad3}), NoDoodad({FloorDoodad2}), NoDoodad({FloorDoodad}),
                TerrainTypeTest::NotPit(), AdjTileTest::NoPitSurround2(), AdjTileTest::FloorSurround2(),
                ObstacleTest::IsNotObstacleTest(), HasEnemyTest::NoEnemyTest(), ConnectionTypeTest::None()});
}

DECORATION(IcicleDecoration) {
    // Three doodad layers are tested but only FloorDoodad is marked. That is enough to keep a
    // second icicle off the same cells.
    return Like("FloorDoodadAll2x2Deco")
        .Chance(0.05f)
        .Spacing(4)
        .Spawns("Environment/Ice/Icicle", Vec2(1, 1.5f))
        .Tests({NoDoodad({FloorDoodad}), NoDoodad({FloorDoodad2}), NoDoodad({FloorDoodad3}), TerrainTypeTest::Floor(),
                ObstacleTest::IsNotObstacleTest(), HasEnemyTest::NoEnemyTest(), ConnectionTypeTest::None()})
        .Marks({FloorDoodad});
}

DECORATION(SideFloorSnowDecorationBase) {
    // No rule here asks for a wall; the left and right variants add it. The stamps are one column
    // wide and one or two rows high, so they run along the wall.
    Recipe recipe = Recipe().Tests({TerrainTypeTest::Floor(), NoDoodad({FloorDoodad})});
    return Stamps(recipe, FloorDoodad,
                  {{"SideFloorSnow0", Ids({{777}})},
                   {"SideFloorSnow1", Ids({{681}})},
                   {"SideFloorSnow2", Ids({{617}, {649}})},
                   {"SideFloorSnow3", Ids({{713}, {745}})}});
}

DECORATION(LeftSideFloorSnowDecoration) { return SideFloorSnow(West); }
DECORATION(RightSideFloorSnowDecoration) { return SideFloorSnow(East); }

// A drift against the wall: its foot on the wall, its front on the floor.
DECORATION(FloorSnowDecoration) {
    // The sizes are two rows and one to three columns, the span of the groups below. A wider drift
    // would need the last number raised.
    Recipe recipe = Recipe()
                        .Sizes({2, 2, 1, 3})
                        .Tests({TerrainTypeTest::Wall().Rows({0}), NoDoodad({WallDoodad2}).Rows({0}),
                                TerrainTypeTest::Floor().Rows({1})});
    // Ids and picture match cell by cell: 833 and 834 go on WallDoodad2 in the wall row, 865 and
    // 866 on FloorDoodad in the floor row. The rule on row 0 tests that same wall layer, so drifts
    // do not overlap there.
    recipe.Group("FloorSnow0", "W2 W2 / F F", Ids({{833, 834}, {865, 866}}), iceTiles);
    recipe.Group("FloorSnow1", "W2 W2 / F F", Ids({{844, 845}, {876, 877}}), iceTiles);
    recipe.Group("FloorSnow2", "W2 W2 / F F", Ids({{839, 840}, {871, 872}}), iceTiles);
    recipe.Group("FloorSnow3", "W2 W2 W2 / F F F", Ids({{841, 842, 843}, {873, 874, 875}}), iceTiles);
    recipe.Group("FloorSnow4", "W2 / F", Ids({{835}, {867}}), iceTiles);
    recipe.Group("FloorSnow5", "W2 / F", Ids({{836}, {868}}), iceTiles);
    recipe.Group("FloorSnow6", "W2 / F", Ids({{837}, {869}}), iceTiles);
    return recipe;
}

DECORATION(WallIcicleDecoration) {
    // Row 0 hangs on the wall and the row below lies on the floor, and each is tested on the layer
    // that its half of the stamp uses.
    Recipe recipe =
        Recipe().Chance(0.6f).Tests({TerrainTypeTest::Wall().Rows({0}), NoDoodad({WallDoodad4}).Rows({0}),
                                     TerrainTypeTest::Floor().RowsAfter(0), NoDoodad({FloorDoodad2}).RowsAfter(0)});
    // The six icicles stand side by side in the atlas with their lower halves 32 ids further on:
    // the first is 897 over 929, the last 902 over 934.
    for (int i = 0; i < 6; ++i)
        recipe.Group(Format("WallIcicle{}", i), "W4 / F2", Ids({{897 + i}, {929 + i}}), iceTiles);
    return recipe;
}

// The footprint and rules stay those of ArchwayDecoration, so this template has to fit the same
// posts, six columns by five rows.
DECORATION(IceArchwayDecoration) { return Like("ArchwayDecoration").Spawns("Environment/Ice/IceArchway"); }

DECORATION(IceWallPillarDecoration) {
    // The middle column goes on doodad layers and leaves the wall beneath it alone, while the side
    // columns change Wall itself.
    const CellLayers layers = "O O O / Wall W3 Wall / Wall W3 Wall / Wall W3 Wall / Floor F Floor";
    // Ids 112 and 144 stand on both sides of the pillar in rows 2 and 3. The tiler flips the Wall
    // layer but skips the last column of those two rows, so the left pair is mirrored and the
    // right pair stays as drawn. These groups name no atlas, unlike WallCornerSnow0, which uses
    // the same two numbers with iceTiles.
    return Recipe()
        .Chance(0.33f)
        .Spacing(3)
        .Group("WallPillar0", layers, Ids({{0, 18, 0}, {0, 50, 0}, {112, 82, 112}, {144, 114, 144}, {0, 146, 0}}))
        .Group("WallPillar1", layers, Ids({{0, 17, 0}, {0, 49, 0}, {112, 81, 112}, {144, 113, 144}, {0, 145, 0}}))
        .Tests({OverlayTypeTest::TopWallRow0(), TerrainTypeTest::Floor().Rows({lastLine}).Cols({1}),
                TerrainTypeTest::Wall().Rows({1, 2, 3}),
                Adjacent([](const Tile& tile) { return !IsPit(tile); }, Everything, 2),
                NoDoodad({WallDoodad}).Rows({1, 2, 3}).Cols({1}), NoDoodad({WallDoodad2}).Rows({1, 2, 3}).Cols({1}),
                NoDoodad({WallDoodad3}).Rows({1, 2, 3}).Cols({1}), NoDoodad({OverlayDoodad}).Rows({0}).Cols({1}),
                NoDoodad({FloorDoodad}).Rows({lastLine}).Cols({1})})
        .Tiler({.tileLayerNames = {Wall},
                .flipX = true,
                .testGroup = {TileRule(NeverTest()).Rows({2, 3}).Cols({lastLine})}});
}

DECORATION(IceWindowDeco) {
    // The picture holds no ids; it lays out the cells, and the template gives the look. Floor is
    // required right below row 2, so the window fits only where its three rows reach down to the
    // foot of the wall.
    return Recipe()
        .Chance(0.12f)
        .Spacing(8)
        .Spawns("Environment/Ice/IceWindow")
        .Group("IceWindow", "W3 W3 / W3 W3 / W3 W3")
        .Tests({TerrainTypeTest::Wall(), NoDoodad({WallDoodad3}), NoDoodad({WallDoodad2}), NoDoodad({WallDoodad}),
                AdjTileTest::WallEast().Rows({0, 1, 2}), AdjTileTest::WallWest().Rows({0, 1, 2}),
                TerrainTypeTest::NotPit(), AdjTileTest::NoPitSurround2(), AdjTileTest::NoObstacleSouth3(),
                AdjTileTest::FloorSouth().Rows({2}), Adjacent(IsOverlay, North, 4).Rows({0})});
}

DECORATION(IceBannerFrozenDecoration) { return Like("BannerDecoration").Spawns("Environment/Ice/IceBannerFrozen"); }

DECORATION(WallFrostDecoration) {
    // The flag picks the shorter form of patch 1. Test and stamp share WallDoodad, so patches do
    // not overlap.
    Recipe recipe = Recipe().Chance(0.04f).Tests({TerrainTypeTest::Wall(), NoDoodad({WallDoodad})});
    return Stamps(recipe, WallDoodad, FrostPatches("WallFrost", true));
}

DECORATION(OverlayIcicleDecorationBase) {
    // The rule on row 1 has nothing to check in the 1x1 group, which has only row 0. The place of
    // row 0 is left open here, and OverlayIcicleDecoration ties it to the top wall overlay.
    Recipe recipe =
        Recipe().Tests({NoDoodad({OverlayDoodad}), NoDoodad({WallDoodad4}), TerrainTypeTest::Wall().Rows({1})});
    // The long icicles run from 769 over 801 to 773 over 805, and the short one follows at 774.
    for (int i = 0; i < 5; ++i)
        recipe.Group(Format("Icicle{}_2x1", i), OverlayDoodad, Ids({{769 + i}, {801 + i}}), iceTiles);
    return recipe.Group("Icicle_1x1", OverlayDoodad, Ids({{774}}), iceTiles);
}

DECORATION(OverlayIcicleDecoration) {
    return Like("OverlayIcicleDecorationBase").Tests({OverlayTypeTest::TopWallRow0()});
}

DECORATION(OverlayIcicleCornerDeco) {
    // Drawn for the bottom right corner of a cap. This base does not test the overlay, so each
    // corner recipe must add its own rule for row 0.
    return Recipe()
        .Group("IcicleCorner0", OverlayDoodad, Ids({{705}, {737}}), iceTiles)
        .Group("IcicleCorner1", OverlayDoodad, Ids({{706}, {738}}), iceTiles)
        .Tests({TerrainTypeTest::Wall().Rows({1})});
}

DECORATION(OverlayIcicleBotLeftWallDeco) {
    // The flip turns the right-hand drawing into a left-hand one and does so on the layers named,
    // so OverlayDoodad, where the base stamps its tiles, has to be in that list.
    return Like("OverlayIcicleCornerDeco")
        .Tests({OverlayTypeTest::BotLeftWallRow0()})
        .Tiler({.tileLayerNames = {OverlayDoodad, WallDoodad3}, .flipX = true});
}

DECORATION(OverlayIcicleBotRightWallDeco) {
    return Like("OverlayIcicleCornerDeco").Tests({OverlayTypeTest::BotRightWallRow0()});
}

DECORATION(WallCornerSnowDecorationBase) {
    // The tiles go on Wall and so take the place of the wall tiles themselves. Floor below the
    // last row ties the stamp to the foot of the wall.
    return Recipe()
        .Group("WallCornerSnow0", Wall, Ids({{112}, {144}}), iceTiles)
        .Tests({TerrainTypeTest::Wall(), NoDoodad({WallDoodad}), AdjTileTest::FloorSouth().Rows({lastLine})});
}

// Left and right mean the opposite of what they mean for the side floor snow: here the left form
// has its neighbouring wall to the east, there the left form has it to the west. In both pairs it
// is the form with the wall to the east that is mirrored.
DECORATION(LeftWallCornerSnowDecoration) { return WallCornerSnow(East | SouthEast, true); }
DECORATION(RightWallCornerSnowDecoration) { return WallCornerSnow(West | SouthWest, false); }
