// The forge: furnaces and what stands by them, lava, grates and displays.

#include "decoration/catalogue/recipe.h"
#include "decoration/decoration.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"

using namespace recipe_words;

namespace {

// A fall of lava as wide as the group that fitted.
class LavaFall : public Decoration {
    // Both the template and its offset depend on the width of the group that fitted, so they are
    // set afresh for each site and before the base class places it.
    void Place(const DecoSite& site) override {
        constexpr std::array sizes = {"Small", "Med", "Large"};
        // One column picks Small, two pick Med and three pick Large. at() throws for any other
        // width, so a group of four columns in TopWallLavaDecoration would need a fourth name
        // here.
        templateObject = Format("Environment/Fire/WallLava{}", sizes.at(ColCount() - 1));
        // Half the width puts x in the middle of the group: three columns give 1.5.
        templateWorldOffset = {static_cast<float>(ColCount()) * 0.5f, 0};
        Decoration::Place(site);
    }
};

// Three rows of wall face and the two of floor before it.
Recipe Furnace() {
    // These are row numbers in the five-line picture below. If the picture gains or loses a line,
    // these lists, the Rows({4}) test on the last line and floorRow in Furnish must change with
    // it.
    const std::vector<int> face = {0, 1, 2}, floor = {3, 4};
    return Recipe()
        .Chance(0.7f)
        .Spacing(6)
        .SpacingGroup("WallFurnace")
        .Group("WallFurnace", "W3 W3 W3 W3 / W3 W3 W3 W3 / W3 W3 W3 W3 / F F F F / F F F F")
        .MarksRows(face, WallDoodad2)
        .MarksRows(face, WallDoodad)
        .Tests({TerrainTypeTest::Wall().Rows(face), TerrainTypeTest::Floor().Rows(floor),
                AdjTileTest::NoObstacleSurround2(), RoomStubTest::NotHallway(), WallEitherSide().Rows(face),
                AdjTileTest::NoPitSurround2(), NoWallDoodads().Rows(face), NoDoodad({FloorDoodad}).Rows(floor),
                Adjacent(IsFloor, South, 3).Rows({4})});
}

// Satellites on the furnace's first row of floor, at those columns.
Recipe& Furnish(Recipe& furnace, const std::vector<int>& anvils, const std::vector<int>& tools,
                const std::vector<int>& tanks) {
    // Row 3 is the fourth line of Furnace's picture. The picture covers columns 0 to 3, so -1 lies
    // just left of it and 4 just right.
    constexpr int floorRow = 3;
    // The names must match the DECORATION entries further down, since the satellites are asked for
    // by string.
    for (const int col : anvils) furnace.Aux("AnvilAndHammerDeco", floorRow, col);
    for (const int col : tools) furnace.Aux("ForgeToolsWallDeco", floorRow, col);
    for (const int col : tanks) furnace.Aux("WaterTankDeco", floorRow, col);
    // This is the caller's own recipe and not a copy. Both callers pass a temporary, which lives
    // only until the end of their return statement.
    return furnace;
}

// Shared base of the three satellites, which differ in how much room they need in front. Each
// marks FloorDoodad and also refuses cells where that layer is taken, so two of them do not share
// a cell.
Recipe BesideFurnace(const TileRule& roomInFront) {
    return Recipe()
        .Chance(0.02f)
        .Tests({FreeFloor(), roomInFront, NoDoodad({FloorDoodad, FloorDoodad2}), AdjTileTest::NoPitSurround3(),
                RoomStubTest::NotHallway(), AdjTileTest::WallNorthRow0()})
        .Marks({FloorDoodad});
}

// The size is the side of a square. Both grates name the spacing group FireGrate, so the spacing
// of 12 holds between the two kinds as well as within each.
Recipe Grate(int size, std::string_view templateId) {
    return Recipe()
        .Size(size, size)
        .Chance(0.01f)
        .Spacing(12)
        .SpacingGroup("FireGrate")
        .Spawns(templateId)
        .Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround(), NoDoodad({Floor, FloorDoodad, FloorDoodad2}),
                ObstacleTest::IsNotObstacleTest(), PathTypeTest::None()})
        .Marks({FloorDoodad, FloorDoodad2});
}

// The picture alone sets the footprint, and the caller adds a template whose offset has to suit
// it.
Recipe Display(const CellLayers& picture) {
    return Recipe()
        .Chance(0.07f)
        .Spacing(2)
        .Group("Display", picture)
        .Tests({FreeFloor(), NoDoodad({FloorDoodad}), AdjTileTest::WallNorthRow0(), AdjTileTest::NoPitSurround2()});
}

}  // namespace

DECORATION(WallFurnaceDeco) {
    // The anvil is three columns wide, so at -3 it covers -3 to -1 and at 4 it covers 4 to 6,
    // flush with the picture on either side. Tools and tanks are offered some of the same cells,
    // so the order of trying matters, and it is shuffled. The obstacle mask has one entry for each
    // picture row: none on the three wall rows, all four cells on both floor rows.
    return Furnish(Furnace().Spawns("Environment/Fire/WallFurnace", Vec2(2, 1)), {4, -3}, {4, 5, -1, -2}, {4, -2})
        .ShufflesAux()
        .GroupObstacles("WallFurnace", {{}, {}, {}, {true, true, true, true}, {true, true, true, true}});
}

DECORATION(WallFurnaceSmallDeco) {
    // Here satellites may stand under the picture itself: an anvil at 2 covers columns 2 to 4, and
    // tools may take 0 and 3. That is why this recipe has no obstacle mask over the floor rows,
    // unlike the large furnace.
    return Furnish(Furnace().Spawns("Environment/Fire/WallFurnaceSmall", Vec2(2, 3)), {2, -2}, {3, 4, 0, -1}, {4, -2});
}

DECORATION(AnvilAndHammerDeco) {
    // The columns given to Furnish count on this width of three; a wider anvil at -3 would run
    // into column 0 of the large furnace.
    return BesideFurnace(AdjTileTest::NoObstacleSouth3())
        .Size(3, 3)
        .Chance(0.04f)
        .Spacing(12)
        .SpacingGroup("AnvilAndHammer")
        .Spawns("Environment/Fire/AnvilAndHammer", Vec2(1.5f, 3))
        .Obstacle();
}

DECORATION(ForgeToolsWallDeco) {
    // It keeps the base chance of 0.02 and, unlike the anvil and the tank, is no obstacle.
    return BesideFurnace(AdjTileTest::NoObstacleSouth2())
        .Size(1, 1)
        .Spacing(1)
        .SpacingGroup("ForgeToolsWall")
        .Spawns("Environment/Fire/ForgeToolsWall", Vec2(0.5f, 1))
        .Marks({FloorDoodad2, FloorDoodad3});
}

DECORATION(WaterTankDeco) {
    return BesideFurnace(AdjTileTest::NoObstacleSouth2())
        .Size(1, 2)
        .Spacing(8)
        .SpacingGroup("WaterTank")
        .Spawns("Environment/Fire/WaterTank", Vec2(1, 1))
        .Obstacle();
}

DECORATION(TopWallLavaDecoration) {
    // The widths 1, 2 and 3 must stay in step with the names in LavaFall, which replaces the Small
    // template by width. Only Large has a floor row, so lastLine means row 4 there and row 3,
    // still wall, in the other two.
    return Recipe()
        .As<LavaFall>()
        .Chance(0.5f)
        .Spacing(4)
        .Spawns("Environment/Fire/WallLavaSmall")
        .Group("Small", "O / W / W / W")
        .Group("Med", "O O / W W / W W / W W")
        .Group("Large", "O O O / W W W / W W W / W W W / F F F")
        .Tests({OverlayTypeTest::TopWallRow0(), WallEitherSide().Rows(faceRows), AdjTileTest::NoPitSurround2(),
                NoWallDoodads().Rows(faceRows), NoDoodad({OverlayDoodad}).Rows({0}),
                NoDoodad({FloorDoodad}).Rows({lastLine})});
}

DECORATION(LowerWallFurnaceDecoration) {
    // This face is two rows high, so its rows are written out as 0 and 1, with the floor in row 2.
    return Recipe()
        .Chance(0.07f)
        .Spacing(6)
        .Spawns("Environment/Fire/LowerWallFurnace", Vec2(1.5f, 0))
        .Group("Mouth", "W W W / W W W / F F F")
        .Tests({TerrainTypeTest::Wall().Rows({0, 1}), TerrainTypeTest::Floor().Rows({2}), WallEitherSide().Rows({0, 1}),
                AdjTileTest::NoPitSurround2(), NoWallDoodads().Rows({0, 1}), NoDoodad({FloorDoodad}).Rows({2})});
}

// Only on open lava, below the cliff.
DECORATION(LavaVarDeco) {
    // A block's size is rows, then columns. The ids leave room for the width: the block at 737 is
    // four columns wide and takes 737 to 740 in its first row, and the next begins at 741.
    return Recipe()
        .Chance(0.25f)
        .Spacing(6)
        .Blocks(Pit, {1, 1}, {706, 707})
        .Blocks(Pit, {2, 4}, {737})
        .Blocks(Pit, {2, 2}, {741})
        .Tests({TerrainTypeTest::Pit(), Adjacent(IsPit, North, 4)});
}

DECORATION(FireFloorGrateDecoration) {
    // Beside the shared rules, the small grate also keeps off cells with something on
    // FloorDoodad3.
    return Grate(2, "Environment/Fire/FireFloorGrate").Tests({NoDoodad({FloorDoodad3})});
}

DECORATION(FireFloorGrateCircularDecoration) { return Grate(4, "Environment/Fire/FireFloorGrateCircular"); }

DECORATION(FireLargeFloorTileDecoration) {
    // It starts from the recipe in floor_features.cpp at half its chance, 0.025 against 0.05. Id
    // 284 carries on from 280 and 282 there, in steps of the block's width.
    return Like("LargeFloorTileDecoration").Chance(0.025f).Blocks(Floor, {2, 2}, {284});
}

DECORATION(ArmorDisplayDecoration) {
    return Display("F / F").Spawns("Environment/Fire/ArmorDisplay", Vec2(0.5f, 1.5f));
}

DECORATION(WeaponRackDeco) { return Display("F F / F F").Spawns("Environment/Store/WeaponRack", Vec2(1, 1.5f)); }

// Apart from the template, all comes from BannerDecoration, so a change there reaches this banner
// and the frozen one in ice.cpp.
DECORATION(FireBannerBurntDecoration) { return Like("BannerDecoration").Spawns("Environment/Fire/FireBannerBurnt"); }

DECORATION(WoodenBasketDeco) {
    return Like("HorWallDoodadLineDecoration")
        .Chance(0.04f)
        .Spacing(6)
        .Spawns("Environment/Destructibles/WoodenBasketSquare", Vec2(0.5f, 1))
        .Group("One", "F")
        .Tests({NoFloorDoodads()});
}
