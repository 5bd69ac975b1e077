// The quarry garden: grass, flowers, dirt and paths on its floors, sprouts, trees, shoots and shrubs against its walls;
// archways, arches, windows and vines on the walls, vines and moss hanging from the caps, and grass in the corners.

#include <algorithm>

#include "core/directions.h"
#include "decoration/auto_tiler.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/decoration.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

using namespace recipe_words;

namespace {

constexpr std::string_view earthTiles = "EarthTileSet";

// A stamp of the earth atlas's tiles, which names that atlas in the layer; with or without the layer's doodad mark.
Recipe& EarthStamp(Recipe& recipe, const std::string& name, CellLayers layers, IntGrid ids, bool mark = true) {
    recipe.deco->gridDecoGroups.Add(
        name, std::make_shared<TileSetIDGridDecorator>(
                  std::move(ids), TileSetIDGridDecoTemplate{std::move(layers), std::string(earthTiles), mark}));
    return recipe;
}

// A stamp of plain ids, one on each layer of the floor's own atlas.
Recipe& Stamp(Recipe& recipe, const std::string& name, CellLayers layers, IntGrid ids) {
    return recipe.Group(name, std::move(layers), std::move(ids));
}

// The same grid with its columns the other way round.
IntGrid Mirrored(const IntGrid& ids) {
    IntGrid mirrored(ids.RowCount(), ids.ColCount());
    for (int row = 0; row < ids.RowCount(); ++row) {
        for (int col = 0; col < ids.ColCount(); ++col) mirrored(row, col) = ids(row, ids.ColCount() - 1 - col);
    }
    return mirrored;
}

IntGrid Zeros(int rows, int cols) { return IntGrid(rows, cols); }

// A wall or the cap of one on that side, at each end of a leaf's or a shrub's footprint.
TileRule WallOnASide(MapOrdinalDirections one, MapOrdinalDirections other) {
    return AnyOf({Adjacent(IsWallOrOverlay, one), Adjacent(IsWallOrOverlay, other)});
}

const AutoTiler flipHalfTheFloors = {.tileLayerNames = {TileLayer::Floor}, .flipX = true, .flipXChance = 0.5f};

}  // namespace

// -- Floors

DECORATION(DirtPatchDecoration) {
    return Recipe().Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround(),
                           HasDoodadTest::NoFloorDoodadSetTest(), ObstacleTest::IsNotObstacleTest(),
                           ConnectionTypeTest::None()});
}

DECORATION(SmallDirtPatchDecoration) {
    Recipe recipe = Like("DirtPatchDecoration").Chance(0.01f).Spacing(5);
    Stamp(recipe, "DirtPatch3", FloorDoodad, Ids({{399, 400, 401}, {431, 432, 433}, {463, 464, 465}}));
    return Stamp(recipe, "DirtPatch4", FloorDoodad,
                 Ids({{402, 403, 404, 405}, {434, 435, 436, 437}, {466, 467, 468, 469}}));
}

// The earth table shows the cliff's transitions at 557 and 589 and pit covers at 621, 622, 653 and 654, which these
// patches would otherwise lay across a floor: they leave those cells alone, and their outline keeps clear of them.
DECORATION(LargeDirtPatchDecoration) {
    Recipe recipe = Like("DirtPatchDecoration").Chance(0.1f).Spacing(5);
    Stamp(
        recipe, "DirtPatch1", FloorDoodad,
        Ids({{493, 494, 495, 496, 497}, {525, 526, 527, 528, 529}, {0, 558, 559, 560, 561}, {0, 590, 591, 592, 593}}));
    return Stamp(recipe, "DirtPatch2", FloorDoodad,
                 Ids({{0, 0, 623, 624, 625},
                      {0, 0, 655, 656, 657},
                      {685, 686, 687, 688, 689},
                      {717, 718, 719, 720, 721},
                      {749, 750, 751, 752, 753},
                      {781, 782, 783, 784, 785}}));
}

// Bare earth where the paving of a path is worn through.
DECORATION(DirtPath1x1Decoration) {
    Recipe recipe = Recipe().Chance(0.25f).Spacing(3).Tests(
        {TerrainTypeTest::Floor(), HasDoodadTest::NoFloorSetTest(), PathTypeTest::Center()});
    int variant = 0;
    for (const int id : {919, 920, 951, 952, 983, 984})
        Stamp(recipe, Format("DirtPath1x1_{}", variant++), Floor, Ids({{id}}));
    return recipe.Tiler(flipHalfTheFloors);
}

DECORATION(DirtPath2x2Decoration) {
    Recipe recipe = Recipe().Chance(0.2f).Spacing(8).Tests(
        {TerrainTypeTest::Floor(), HasDoodadTest::NoFloorSetTest(), PathTypeTest::Center()});
    Stamp(recipe, "DirtPath2x2_0", Floor, Ids({{917, 918}, {949, 950}}));
    return Stamp(recipe, "DirtPath2x2_1", Floor, Ids({{981, 982}, {1013, 1014}}));
}

DECORATION(Grass1x1Decoration) {
    Recipe recipe =
        Recipe().Chance(0.03f).Spacing(6).Tests({TerrainTypeTest::Floor(), HasDoodadTest::NoFloorDoodadSetTest(),
                                                 PathTypeTest::None(), AdjTileTest::FloorSurround()});
    for (int flower = 0; flower < 5; ++flower)
        Stamp(recipe, Format("MiniFlower_{}", flower), FloorDoodad, Ids({{367 + flower}}));
    return recipe.Tiler(flipHalfTheFloors);
}

// Moss in the joints of a hallway's flags.
DECORATION(EarthHallwayFloorDecoration) {
    static const AdjTileTest::Predicate noConnection = [](const Tile& tile) {
        return tile.connection == Tile::ConnectionType::None;
    };
    return Recipe()
        .Size(1, 1)
        .Chance(0.15f)
        .Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround(), PathTypeTest::None(), RoomStubTest::Hallway(),
                ConnectionTypeTest::None(), Adjacent(noConnection, Everything)})
        .Tiler({.tileSetIDs = {259, 260, 261, 262, 263},
                .tileLayerNames = {FloorDoodad},
                .markAsDoodad = true,
                .flipX = true,
                .flipXChance = 0.5f});
}

// A tuft of grass on every cell of its footprint; the blades are objects that a blow cuts down.
DECORATION(TallGrassDecoration) {
    return Recipe()
        .Chance(0.05f)
        .Spawns("Environment/Earth/TallGrass", Vec2(0.5f, 1))
        .OnEveryTile()
        .Tests({TerrainTypeTest::Floor(), HasDoodadTest::NoFloorDoodadSetTest(), HasDoodadTest::NoFloorDoodad2SetTest(),
                HasDoodadTest::NoFloorDoodad3SetTest(), ObstacleTest::IsNotObstacleTest(), ConnectionTypeTest::None(),
                PathTypeTest::None(), TerrainTypeTest::NotPit(), AdjTileTest::NoPitSurround2()})
        .Marks({FloorDoodad});
}

// Its stamps hold no tiles and give only the patch's size.
DECORATION(TallGrassPatchDecoration) {
    Recipe recipe = Like("TallGrassDecoration").Tests({AdjTileTest::FloorSurround2()});
    Stamp(recipe, "TallGrassPatch0", FloorDoodad, Zeros(3, 3));
    Stamp(recipe, "TallGrassPatch1", FloorDoodad, Zeros(3, 4));
    Stamp(recipe, "TallGrassPatch2", FloorDoodad, Zeros(4, 4));
    return Stamp(recipe, "TallGrassPatch3", FloorDoodad, Zeros(4, 2));
}

// A row along a northern wall.
DECORATION(TallGrassHorDecoration) {
    return Like("TallGrassDecoration")
        .Group("TallGrassHorDeco2", "F F")
        .Group("TallGrassHorDeco3", "F F F")
        .Group("TallGrassHorDeco4", "F F F F")
        .Tests({AdjTileTest::WallNorth().Rows({0})});
}

// A column beside a wall to the west or the east.
DECORATION(TallGrassVertDecoration) {
    return Like("TallGrassDecoration")
        .Group("TallGrassVertDeco2", "F / F")
        .Group("TallGrassVertDeco3", "F / F / F")
        .Group("TallGrassVertDeco4", "F / F / F / F")
        .Tests({WallOnASide(West, East), WallOnASide(NorthWest, NorthEast), WallOnASide(SouthWest, SouthEast)});
}

DECORATION(EarthSproutDecoration) {
    return Recipe()
        .Chance(0.03f)
        .Spacing(10)
        .Spawns("Environment/Earth/EarthSprout", Vec2(1, 1))
        .Group("2x2", "F F / F F")
        .Tests({TerrainTypeTest::Floor(), ObstacleTest::IsNotObstacleTest(), AdjTileTest::FloorSurround2(),
                AdjTileTest::NoObstacleSurround2(), HasEnemyTest::NoEnemyTest(), HasDoodadTest::NoFloorDoodadSetTest(),
                RoomStubTest::NotHallway(), RoomStubTest::NotStart(), ConnectionTypeTest::None()});
}

// Its trunk stands in the way on all four cells.
DECORATION(TreeDecoration) {
    BoolGrid trunk(2, 2);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) trunk(row, col) = true;
    }
    return Recipe()
        .Chance(0.2f)
        .Spacing(10)
        .Spawns("Environment/Earth/Tree", Vec2(1, 1.5f))
        .GroupObstacles("2x2", trunk)
        .Group("2x2", "F F / F F")
        .Tests({TerrainTypeTest::Floor(), ObstacleTest::IsNotObstacleTest(), AdjTileTest::FloorSurround2(),
                AdjTileTest::NoObstacleSurround2(), HasDoodadTest::NoFloorDoodadSetTest(), RoomStubTest::NotHallway(),
                HasEnemyTest::NoEnemyTest(), PathTypeTest::None(), ConnectionTypeTest::None()});
}

// -- Plants against the walls

DECORATION(LeafShootDeco) {
    return Recipe()
        .Size(1, 1)
        .Chance(0.05f)
        .Spacing(8)
        .Spawns("Environment/Earth/LeafShoot", Vec2(0, 1))
        .Tests({AdjTileTest::AgainstWall(), HasDoodadTest::NoFloorDoodadSetTest(), TerrainTypeTest::Floor()})
        .Marks({FloorDoodad});
}

DECORATION(LeafShootHorDeco) { return Like("LeafShootDeco").Tests({AdjTileTest::WallNorth().Rows({0})}); }

DECORATION(LeafShootVertDeco) {
    return Like("LeafShootDeco").Tests({WallOnASide(NorthWest, NorthEast), WallOnASide(SouthWest, SouthEast)});
}

DECORATION(LeafyShrubDeco) {
    return Recipe()
        .Size(1, 2)
        .Chance(0.03f)
        .Spacing(1)
        .Spawns("Environment/Earth/LeafyShrub", Vec2(0, 1))
        .Tests({TerrainTypeTest::Floor(), HasDoodadTest::NoFloorDoodadSetTest(), HasDoodadTest::NoFloorDoodad2SetTest(),
                HasDoodadTest::NoFloorDoodad3SetTest(), AdjTileTest::AgainstWall(),
                AnyOf({AdjTileTest::WallNorth(), AdjTileTest::WallOrOverlaySouth()})})
        .Marks({FloorDoodad});
}

DECORATION(RoseBushDeco) {
    return Recipe()
        .Size(1, 2)
        .Chance(0.02f)
        .Spacing(1)
        .Spawns("Environment/Earth/RoseBush", Vec2(0, 1))
        .Tests({TerrainTypeTest::Floor(), HasDoodadTest::NoFloorDoodadSetTest(), AdjTileTest::AgainstWall(),
                AnyOf({AdjTileTest::WallNorth()})})
        .Marks({FloorDoodad});
}

// -- Walls

DECORATION(EarthArchwayDecoration) { return Like("ArchwayDecoration").Spawns("Environment/Earth/EarthArchway"); }

// A blind arch of quarried stone on a stretch of wall.
DECORATION(EarthWallArchDeco) {
    const std::vector<int> faces = {0, 1, 2};
    return Recipe()
        .Chance(0.07f)
        .Spacing(6)
        .Spawns("Environment/Earth/EarthWallArch")
        .Group("EarthWallArch0", "W3 W3 W3 W3 / W3 W3 W3 W3 / W3 W3 W3 W3")
        .Tests({AdjTileTest::WallEast().Rows(faces), AdjTileTest::WallWest().Rows(faces), TerrainTypeTest::Wall(),
                TerrainTypeTest::NotPit(), AdjTileTest::NoPitSurround2(), Adjacent(IsOverlay, North, 3).Rows({0}),
                NoDoodad({WallDoodad3}).Rows(faces), NoDoodad({WallDoodad2}).Rows(faces),
                NoDoodad({WallDoodad}).Rows(faces)});
}

DECORATION(EarthWallArchwayDecoration) {
    const auto notPit = [](const Tile& tile) { return !IsPit(tile); };
    Recipe recipe = Recipe().Chance(0.15f).Spacing(12).Tests(
        {TerrainTypeTest::Wall(), Adjacent(notPit, Everything, 2), HasDoodadTest::NoWallDoodadSetTest(),
         HasDoodadTest::NoWallDoodad2SetTest(), HasDoodadTest::NoWallDoodad3SetTest(),
         HasDoodadTest::NoWallDoodad4SetTest()});
    Stamp(recipe, "WallArchway0", "W W W / W W W / W W W", Ids({{212, 213, 214}, {244, 245, 246}, {276, 277, 278}}));
    return Stamp(recipe, "WallArchway1", "W W W / W W W / W W W",
                 Ids({{215, 216, 217}, {247, 248, 249}, {279, 280, 281}}));
}

// A vine that climbs the wall's two lower rows from a root on the floor before it.
DECORATION(EarthWallVineDeco) {
    return Recipe()
        .Chance(0.12f)
        .Spacing(2)
        .Spawns("Environment/Earth/EarthWallVine", Vec2(-0.5f, 0))
        .Group("EarthWallVine0", "W3 / W3 / F")
        .Tests({TerrainTypeTest::Floor().Rows({2}), TerrainTypeTest::Wall().Rows({0, 1}), TerrainTypeTest::NotPit(),
                AdjTileTest::NoPitSurround2(), NoDoodad({WallDoodad3}).Rows({0, 1}),
                HasDoodadTest::NoFloorDoodadSetTest().Rows({2})});
}

DECORATION(EarthWindowDeco) {
    const std::vector<int> faces = {0, 1, 2};
    return Recipe()
        .Chance(0.12f)
        .Spacing(8)
        .Spawns("Environment/Earth/EarthWindow")
        .Group("EarthWindow", "W3 W3 W3 / W3 W3 W3 / W3 W3 W3")
        .Tests({TerrainTypeTest::Wall(), NoDoodad({WallDoodad3}), NoDoodad({WallDoodad2}), NoDoodad({WallDoodad}),
                AdjTileTest::WallEast().Rows(faces), AdjTileTest::WallWest().Rows(faces), TerrainTypeTest::NotPit(),
                AdjTileTest::NoPitSurround2(), AdjTileTest::NoObstacleSouth3(),
                Adjacent(IsOverlay, North, 4).Rows({0})});
}

// -- Vines and moss over the caps

// Vines that grow up from the foot of a southern wall's cap.
DECORATION(BotWallVineDecoration) {
    Recipe recipe = Recipe().Tests({HasDoodadTest::NoOverlayDoodadSetTest(), OverlayTypeTest::BottomWall().Rows({1})});
    EarthStamp(recipe, "Vine_0", OverlayDoodad, Ids({{968, 901, 906}, {1000, 933, 938}}));
    EarthStamp(recipe, "Vine_1", OverlayDoodad, Ids({{968, 902, 903, 906}, {1000, 934, 935, 938}}));
    EarthStamp(recipe, "Vine_2", OverlayDoodad, Ids({{968, 903, 905, 906}, {1000, 936, 937, 938}}));
    EarthStamp(recipe, "Vine_3", OverlayDoodad, Ids({{968, 903, 905, 906}, {1000, 936, 937, 938}}));
    return EarthStamp(recipe, "Vine_4", OverlayDoodad, Ids({{901}, {933}}));
}

// Hangs from the top row of the overlay down over the face; only that top row is marked as taken.
DECORATION(OverlayVineDecoration) {
    Recipe recipe =
        Recipe().Chance(0.5f).Tests({HasDoodadTest::NoOverlayDoodadSetTest(), HasDoodadTest::NoWallDoodad4SetTest(),
                                     OverlayTypeTest::TopWallRow0(), TerrainTypeTest::Wall().Rows({1})});
    EarthStamp(recipe, "Vine_0", OverlayDoodad, Ids({{641, 673, 674, 643}, {0, 705, 706, 0}, {0, 737, 0, 0}}), false);
    EarthStamp(recipe, "Vine_1", OverlayDoodad, Ids({{641, 675, 678, 643}, {0, 707, 0, 0}, {0, 739, 0, 0}}), false);
    EarthStamp(recipe, "Vine_2", OverlayDoodad, Ids({{641, 674, 643}, {0, 706, 0}}), false);
    EarthStamp(recipe, "Vine_3", OverlayDoodad, Ids({{641, 673, 643}, {0, 705, 0}, {0, 737, 0}}), false);
    EarthStamp(recipe, "Vine_4", OverlayDoodad,
               Ids({{641, 673, 674, 675, 643}, {0, 705, 706, 707, 0}, {0, 737, 0, 739, 0}}), false);
    EarthStamp(recipe, "Vine_5", OverlayDoodad, Ids({{641, 673, 643}, {0, 705, 0}, {0, 737, 0}}), false);
    return recipe.MarksRows({0}, OverlayDoodad);
}

DECORATION(OverlayMossDecoration) {
    Recipe recipe =
        Recipe().Chance(0.4f).Tests({HasDoodadTest::NoOverlayDoodadSetTest(), HasDoodadTest::NoWallDoodad4SetTest(),
                                     OverlayTypeTest::TopWallRow0(), TerrainTypeTest::Wall().Rows({1})});
    EarthStamp(recipe, "Moss_0", OverlayDoodad, Ids({{769, 801, 802, 771}, {0, 833, 834, 0}, {0, 865, 0, 0}}), false);
    EarthStamp(recipe, "Moss_1", OverlayDoodad, Ids({{769, 803, 806, 771}, {0, 835, 0, 0}, {0, 867, 0, 0}}), false);
    EarthStamp(recipe, "Moss_2", OverlayDoodad, Ids({{769, 802, 771}, {0, 834, 0}}), false);
    EarthStamp(recipe, "Moss_3", OverlayDoodad, Ids({{769, 801, 771}, {0, 833, 0}, {0, 865, 0}}), false);
    EarthStamp(recipe, "Moss_4", OverlayDoodad,
               Ids({{769, 801, 802, 803, 771}, {0, 833, 834, 835, 0}, {0, 865, 0, 867, 0}}), false);
    EarthStamp(recipe, "Moss_5", OverlayDoodad, Ids({{769, 801, 771}, {0, 833, 0}, {0, 865, 0}}), false);
    return recipe.MarksRows({0}, OverlayDoodad);
}

namespace {

constexpr int vineEndID = 642;
// The vine tiles of the caps that an end may carry on.
const std::vector<int> vineOverlayTileSetIDs = {673, 674, 675, 676, 677, 678};

bool CarriesVine(const Tile& tile) {
    const TileLayerData& layer = tile.layers[TileLayer::OverlayDoodad];
    return layer.hasDoodad && std::ranges::count(vineOverlayTileSetIDs, layer.tileSetID) > 0;
}
// Nothing hangs there, or an end that faces the given way.
auto OpenOrEnd(bool flipped) {
    return [flipped](const Tile& tile) {
        const TileLayerData& layer = tile.layers[TileLayer::OverlayDoodad];
        return !layer.hasDoodad || (layer.tileSetID == vineEndID && layer.flipX == flipped);
    };
}

}  // namespace

// The end of a vine beside one that runs along the cap.
DECORATION(OverlayVineEdgeDecorationBase) {
    Recipe recipe = Recipe().Tests({HasDoodadTest::NoOverlayDoodadSetTest(), HasDoodadTest::NoWallDoodad4SetTest(),
                                    AnyOf({OverlayTypeTest::TopWallRow0(), OverlayTypeTest::BottomRightWall(),
                                           OverlayTypeTest::BottomLeftWall()})});
    return EarthStamp(recipe, "Vine_1x1", OverlayDoodad, Ids({{vineEndID}}));
}

DECORATION(LeftOverlayVineEdgeDecoration) {
    return Like("OverlayVineEdgeDecorationBase").Tests({Adjacent(CarriesVine, West), Adjacent(OpenOrEnd(true), East)});
}

DECORATION(RightOverlayVineEdgeDecoration) {
    return Like("OverlayVineEdgeDecorationBase")
        .Tests({Adjacent(CarriesVine, East), Adjacent(OpenOrEnd(false), West)})
        .Mirrors(OverlayDoodad);
}

namespace {

// Vines down the cap of a wall to the west; the eastern ones are these turned round.
const std::vector<std::pair<std::string, IntGrid>>& SideWallVines() {
    static const std::vector<std::pair<std::string, IntGrid>> vines = {
        {"Vine_0", Ids({{865, 866}, {771, 772}, {929, 930}})},
        {"Vine_1", Ids({{865, 866}, {803, 804}, {835, 836}, {929, 930}})},
        {"Vine_2", Ids({{865, 866}, {867, 868}, {899, 900}, {929, 930}})},
        {"Vine_3", Ids({{771, 772}})}};
    return vines;
}

Recipe SideWallVine(bool east) {
    Recipe recipe = Recipe()
                        .Grows(east ? SouthWest : SouthEast)
                        .Tests({HasDoodadTest::NoOverlayDoodadSetTest(),
                                (east ? OverlayTypeTest::RightWall() : OverlayTypeTest::LeftWall()).Cols({0}),
                                TerrainTypeTest::WallOrFloor().Cols({1})});
    for (const auto& [name, ids] : SideWallVines()) EarthStamp(recipe, name, OverlayDoodad, east ? Mirrored(ids) : ids);
    return east ? recipe.Mirrors(OverlayDoodad) : recipe;
}

}  // namespace

DECORATION(LeftSideWallVineDecoration) { return SideWallVine(false); }
DECORATION(RightSideWallVineDecoration) { return SideWallVine(true); }

// -- Grass in the corners

// Grass on the wall's foot and its edge on the floor below; the zeros leave the other cell's layers alone.
DECORATION(WallCornerGrassDecorationBase) {
    Recipe recipe = Recipe().Tests({HasDoodadTest::NoWallDoodadSetTest(), PitOverrideTest::NoPitOverride(),
                                    TerrainTypeTest::Wall().Rows({0}), TerrainTypeTest::Floor().Rows({1})});
    Stamp(recipe, "WallCornerGrass0", WallDoodad, Ids({{141}, {0}}));
    Stamp(recipe, "WallCornerGrass0", Wall, Ids({{98}, {0}}));
    return Stamp(recipe, "WallCornerGrass0", Floor, Ids({{0}, {130}}));
}

DECORATION(LeftWallCornerGrassDecoration) {
    return Like("WallCornerGrassDecorationBase")
        .Tests({Adjacent(IsWallOrOverlay, East | SouthEast).Rows({lastLine})})
        .Mirrors(WallDoodad)
        .Mirrors(Floor);
}

DECORATION(RightWallCornerGrassDecoration) {
    return Like("WallCornerGrassDecorationBase").Tests({Adjacent(IsWallOrOverlay, West | SouthWest).Rows({lastLine})});
}
