/*
 * Checks how decorations are matched to a tile grid and written into it: single tile rules first,
 * then recipes built in place, then kinds from the catalogue and the tables that hand them to tile
 * sets. Grids are drawn as text or built as a wall with floor before it; a decoration is asked
 * whether it fits, then placed, and the tiles, spawned objects or recorded positions are compared.
 * Spacing positions and the network state are static, so the fixture clears them after each of its
 * tests.
 */
#include "decoration/decoration.h"
#include "core/device_role.h"
#include "core/grid_types.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/decoration_applier.h"
#include "decoration/decorator.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_generator.h"
#include "level/layout/layout_record.h"
#include "level/map_fixture.h"
#include "level/room/room_stub.h"
#include "level/tilesets/themes.h"
#include "level/tilesets/tile_mappings.h"
#include "level/tilesets/tile_set.h"
#include "net/battle_server_manager.h"
#include "support/game_fixture.h"

using namespace recipe_words;

namespace {

using Picture = std::vector<std::string>;

TileGrid OpenFloor(int rows, int cols) { return GridOf(Picture(rows, std::string(cols, '.'))); }

template <class Test>
Picture Where(const TileGrid& grid, Test test) {
    // Draws the grid as text with an x wherever the test holds. The test goes through std::invoke,
    // so it may be a lambda, a member function such as HasDoodad or a data member such as
    // obstacle.
    Picture rows(grid.RowCount(), std::string(grid.ColCount(), '.'));
    grid.ForEachTile([&](const Tile& tile, int row, int col) { rows[row][col] = std::invoke(test, tile) ? 'x' : '.'; });
    return rows;
}

bool TryAt(Decoration& deco, const DecoSite& site) {
    // CanPlace does more than answer: it also settles which size is used, as RowCount shows after
    // it in a test below. So it runs right before Place, on the same site.
    const bool fits = deco.CanPlace(site);
    if (fits) deco.Place(site);
    return fits;
}

class Decorations : public GameTest {
protected:
    // Runs even when an ASSERT has ended the test early, so neither spacing positions nor a host
    // state set by one test reaches the next.
    void TearDown() override {
        Decoration::ClearGlobalPositions();
        BattleServerManager::State = NETWORKSTATE::NONE;
        GameTest::TearDown();
    }

    // A thick northern wall, its top in row 4, with open floor from row 8 on.
    static TileGrid Hall(int cols) {
        TileGrid grid = OpenFloor(24, cols);
        // Rows 0 to 4 are impassable, 5 to 7 are the wall's face, and the rest stays floor. The
        // overlay is Complete down to row 3 and TopWall in row 4, so a site in row 4 lies on the
        // cap and one in row 5 at the top of the face.
        grid.ForEachTile([](Tile& tile, int row, int) {
            if (row < 8) tile.terrain = row < 5 ? Tile::TerrainType::Impassable : Tile::TerrainType::Wall;
            if (row < 5) tile.overlay = row < 4 ? Tile::OverlayType::Complete : Tile::OverlayType::TopWall;
        });
        return grid;
    }
};

TEST(TileRules, ConditionsRaysAndCombinationsAnswerAsTheCatalogueExpects) {
    // Most cases stand on (2, 2): the cell north of it is the '~' and the one beyond that is wall,
    // so a ray that skips one cell finds the wall and one that does not fails.
    const TileGrid grid = GridOf({"=====", "..~..", ".....", "....."});
    const TileRule wall = TerrainTypeTest::Wall();
    const AdjTileTest wallNorth(IsWall, North);
    const struct {
        const char* what;
        TileRule rule;
        // Written as grid row and column, then row and column within the footprint, then the
        // footprint's size. {2, 2, 1, 0, 3, 1} is the middle row of a footprint three rows high,
        // standing on grid cell (2, 2).
        FootprintCell cell;
        bool passes;
    } cases[] = {{"a rule passes rows that are not its own", wall.Rows({0}), {2, 2, 1, 0, 3, 1}, true},
                 {"the last row follows the size", wall.Rows({lastLine}), {2, 2, 2, 0, 3, 1}, false},
                 {"a lone tile has no last row", wall.Rows({lastLine}), {2, 2}, true},
                 {"rows and columns must both match", wall.Rows({0}).Cols({lastLine}), {2, 2, 0, 0, 2, 2}, true},
                 {"rows after the first", wall.RowsAfter(0), {2, 2, 1, 0, 3, 1}, false},
                 {"inversion does not reach other rows", wall.Inverted().Rows({0}), {0, 0, 1, 0, 2, 1}, true},
                 {"an inverted rule passes off the grid", TerrainTypeTest::NotPit(), {-1, 0}, true},
                 {"a ray fails at the edge", AdjTileTest::NoPitSurround(), {3, 0}, false},
                 {"a ray skips its offset", AdjTileTest::WallNorthOffset1(), {2, 2}, true},
                 {"a skipping copy begins each ray further out", wallNorth.Skipping(1), {2, 2}, true},
                 {"and leaves the rule it copies alone", wallNorth, {2, 2}, false},
                 {"cells between the rays are not seen", Adjacent(IsFloor, North | NorthWest, 2), {3, 3}, true},
                 {"the first ray off the grid decides", AdjTileTest(IsWall, South | East, 1, 0, true), {3, 1}, true},
                 {"a composite ignores conditions", AllOf({wall.Rows({0})}), {2, 2, 1, 0, 2, 1}, false},
                 {"a group keeps them", TileGridGroupTest({wall.Rows({0})}), {2, 2, 1, 0, 2, 1}, true},
                 {"narrowing leaves the shared rule alone", wall, {2, 2, 1, 0, 3, 1}, false}};
    // The rules wall and wallNorth are shared by many rows of the table, so Rows, Cols, Inverted
    // and Skipping must return changed copies; the cases that use the two unchanged would fail
    // otherwise.
    for (const auto& [what, rule, cell, passes] : cases) EXPECT_EQ(rule->Test(grid, cell), passes) << what;
}

TEST_F(Decorations, AStampLiesAsOnTheMapWhicheverWayItGrows) {
    // The origin is the corner from which the stamp grows: top left for SouthEast, bottom right
    // for NorthWest, bottom left for NorthEast. The three origins put the 2 by 3 stamp on the same
    // cells, and it is never turned or mirrored.
    for (const auto& [direction, origin] :
         {std::pair(SouthEast, IntVec2(0, 0)), {NorthWest, {1, 2}}, {NorthEast, {1, 0}}}) {
        const TileGrid grid = OpenFloor(2, 4);
        ASSERT_TRUE(TryAt(*Recipe().Grows(direction).Group("L", "F . . / F F2 F").deco, {grid, origin}));
        EXPECT_EQ(Where(grid, &Tile::HasDoodad), (Picture{"x...", "xxx."}));
    }
    EXPECT_THROW(Recipe().Group("A", "F").Group("A", "F F"), std::invalid_argument);
    // A recipe without a group has no shape to try, and asking it is an error, not a plain
    // refusal.
    EXPECT_THROW(Recipe().deco->CanPlace({OpenFloor(1, 1), {}}), std::invalid_argument);
}

TEST_F(Decorations, SpacingHoldsWithinAKindAndAcrossItsGroup) {
    const TileGrid grid = OpenFloor(10, 10);
    SceneObject* parent = SceneObject::Create("Floor").Get();
    // Each call makes a separate decoration, so the group's name is the one tie between first and
    // second.
    const auto make = [] { return Recipe().Size(1, 1).Spacing(3).SpacingGroup("Lamps").deco; };
    const auto first = make(), second = make();
    EXPECT_TRUE(TryAt(*first, {grid, {0, 0}, parent}));
    // (0, 0) and (2, 2) are about 2.83 apart, less than 3. At the end (2, 5) is exactly 3 from (2,
    // 2) and is allowed, so the spacing is the smallest distance permitted.
    EXPECT_FALSE(TryAt(*first, {grid, {2, 2}, parent}));
    EXPECT_FALSE(TryAt(*second, {grid, {2, 2}, parent}));
    Decoration::ClearGlobalPositions();
    EXPECT_TRUE(TryAt(*second, {grid, {2, 2}, parent}));
    EXPECT_FALSE(TryAt(*first, {grid, {2, 2}, parent}));
    EXPECT_TRUE(TryAt(*first, {grid, {2, 5}, parent}));
}

// A first rule whose answer at a footprint's first cell can move with the size, as one kept to its last row or column
// can, refuses no size there for the others: each size is tried, and the larger one fits.
TEST_F(Decorations, AFirstRuleKeptToTheLastLineOfAFootprintIsAskedForEachSize) {
    // In both pictures the origin is floor and the wall lies in the second row or column, where
    // the rule applies for a 2 by 2 footprint. Judging the origin as if it were the last line
    // would wrongly rule that size out.
    const struct {
        const char* what;
        TileRule rule;
        Picture picture;
    } cases[] = {{"the last row", TerrainTypeTest::Wall().Rows({lastLine}), {"..", "=="}},
                 {"the last column", TerrainTypeTest::Wall().Cols({lastLine}), {".=", ".="}}};
    for (const auto& [what, rule, picture] : cases) {
        const auto deco = Recipe().Tests({rule}).Group("One", "F").Group("Four", "F F / F F").deco;
        ASSERT_TRUE(deco->CanPlace({GridOf(picture), {0, 0}})) << what;
        EXPECT_EQ(deco->RowCount(), 2) << what;
    }
}

TEST_F(Decorations, TheHigherPriorityGetsTheCellAndALimitOutlastsThePass) {
    const auto early = Like("ObstacleDecoration").deco, urgent = Like("ObstacleDecoration").Priority(10).deco;
    urgent->maxSpawns = 2;
    const Decorator decorator({early, urgent});
    decorator.Decorate(OpenFloor(1, 3), DecorationMode::Global);
    // The later one in the list has the higher priority and takes the first two cells, its limit,
    // which leaves (0, 2).
    EXPECT_EQ(early->spawnPositions, (std::vector<IntVec2>{{0, 2}}));
    decorator.Decorate(OpenFloor(1, 3), DecorationMode::Global);
    // The grid is new but the limit of 2 is already used up, so the three cells go to the other
    // decoration.
    EXPECT_EQ(early->spawnPositions.size(), 3u);
}

// A pass that goes in bands of rows, a frame each, keeps its spacing across the bands and places as one pass does.
TEST_F(Decorations, APassInBandsOfRowsPlacesWhatOnePassPlaces) {
    const auto placed = [](std::initializer_list<RowBand> bands) {
        const auto deco = Recipe().Size(1, 1).Spacing(3).deco;
        const Decorator decorator({deco});
        const TileGrid grid = OpenFloor(10, 10);
        // Two passes over the same grid also show that bands and whole passes agree on what is
        // carried from one pass to the next.
        for (int pass = 0; pass < 2; ++pass) {
            for (const RowBand band : bands) decorator.Decorate(grid, DecorationMode::Global, nullptr, 0, band);
        }
        return deco->spawnPositions;
    };
    // One default band stands for all rows. The bands below are half open, {0, 1} being row 0
    // alone, and together cover rows 0 to 9 without a gap or overlap.
    const std::vector<IntVec2> whole = placed({{}});
    ASSERT_GT(whole.size(), 4u);
    EXPECT_EQ(placed({{0, 1}, {1, 5}, {5, 10}}), whole);
}

TEST_F(Decorations, AFurnaceTakesItsFloorAndBringsOneAnvil) {
    const TileGrid grid = Hall(24);
    const Ref<SceneObject> parent = SceneObject::Create("Floor");
    const auto furnace = DecorationCatalogue::Make("WallFurnaceDeco");
    // The site must be the top row of the wall's face: row 6 is still wall, but one row too low.
    EXPECT_FALSE(TryAt(*furnace, {grid, {6, 10}, parent.Get()}));
    ASSERT_TRUE(TryAt(*furnace, {grid, {5, 10}, parent.Get()}));
    // Rows count downward and world y upward, so a prop in the rows below the top has a negative
    // y.
    EXPECT_EQ(parent->Find("WallFurnace(!)")->Position(), Vec2(12, -6));
    // The furnace blocks the floor in front of the wall, as at row 9, but neither the face at row
    // 7 nor the floor beyond at row 10.
    EXPECT_TRUE(grid(9, 13)->obstacle && !grid(7, 13)->obstacle && !grid(10, 13)->obstacle);
    EXPECT_LE(std::ranges::count(parent->ChildList(), "AnvilAndHammer(!)", &SceneObject::Name), 1);
    EXPECT_GT(parent->ChildCount(), 1);
}

// The pillar's sides carry one pair of ids; only the western one is mirrored, and its empty cells keep what they had.
TEST_F(Decorations, AnIcePillarLeavesItsEmptyCellsAloneAndMirrorsOnlyItsWesternSide) {
    const TileGrid grid = Hall(24);
    // A marker written before the stamp: the empty cell at column 10 must still hold it, while
    // column 11 beside it must be overwritten.
    grid(4, 10)->layers[TileLayer::Overlay].tileSetID = 7;
    const auto pillar = DecorationCatalogue::Make("IceWallPillarDecoration");
    ASSERT_TRUE(TryAt(*pillar, {grid, {4, 10}}));
    const auto wall = [&](int row, int col) { return grid(row, col)->layers[TileLayer::Wall]; };
    EXPECT_EQ(grid(4, 10)->layers[TileLayer::Overlay].tileSetID, 7);
    EXPECT_NE(grid(4, 11)->layers[TileLayer::Overlay].tileSetID, 7);
    for (const int row : {6, 7}) {
        EXPECT_EQ(wall(row, 10).tileSetID, wall(row, 12).tileSetID) << "row " << row;
        EXPECT_TRUE(wall(row, 10).flipX) << "row " << row;
        EXPECT_FALSE(wall(row, 12).flipX) << "row " << row;
    }
}

// An icicle is drawn from the cistern's atlas whatever the floor's own, so the layer names that atlas.
TEST_F(Decorations, AnIcicleOverTheCapNamesTheIceAtlas) {
    const TileGrid grid = Hall(24);
    ASSERT_TRUE(TryAt(*DecorationCatalogue::Make("OverlayIcicleDecoration"), {grid, {4, 10}}));
    const TileLayerData& icicle = grid(4, 10)->layers[TileLayer::OverlayDoodad];
    EXPECT_GE(icicle.tileSetID, 769);
    EXPECT_EQ(icicle.TileSetName(), "IceTileSet");
}

TEST_F(Decorations, TwoDevicesWithDifferentLuckGetTheSameObstacles) {
    BattleServerManager::State = NETWORKSTATE::HOST;
    // Stands in for the numbers that two devices share. Each build reads them from index 0, so
    // whatever affects the obstacles must come from here; a draw from the seeded generator would
    // differ between seeds 1 and 2.
    LayoutGenerator::layoutGeneratorTemp.randomValue = {0.1f, 0.9f, 0.4f, 0.2f, 0.7f, 0.05f, 0.6f};
    const auto build = [](uint64_t seed) {
        Random::Seed(seed);
        LayoutGenerator::layoutGeneratorTemp.currentRandomIndex = 0;
        // Without this the second build would be kept away from the positions of the first.
        Decoration::ClearGlobalPositions();
        const TileGrid grid = Hall(200);
        const Ref<SceneObject> parent = SceneObject::Create("Floor");
        const auto track = DecorationCatalogue::Make("MineTrackDeco"),
                   furnace = DecorationCatalogue::Make("WallFurnaceDeco");
        // Tracks start at columns 5, 45, 85 and 125 and each furnace 20 columns further on, so
        // eight decorations draw one after the other. An extra draw in one of them would shift the
        // numbers of those that follow.
        for (int col = 5; col < 160; col += 40) {
            EXPECT_TRUE(TryAt(*track, {grid, {4, col}, parent.Get()}));
            EXPECT_TRUE(TryAt(*furnace, {grid, {5, col + 20}, parent.Get()}));
        }
        EXPECT_TRUE(parent->Find("MineCartVert(!)"));
        return Where(grid, &Tile::obstacle);
    };
    EXPECT_EQ(build(1), build(2));
    // The record is static and the fixture does not reset it, so the test does.
    LayoutGenerator::layoutGeneratorTemp = {};
}

TEST_F(Decorations, APropPlacedByHandMarksTheCellsUnderItAndIsNotSpawnedAgain) {
    const TileGrid grid = OpenFloor(4, 6);
    const Ref<SceneObject> room = SceneObject::Create("Room");
    room->SetPosition(Vec2(100, 50));
    // The room's place is taken off first: (102, 47) is (2, -3) within it, the middle of the
    // pillar's lower edge, which gives rows 1 and 2 and columns 1 and 2. The pillar marked as
    // generated leaves its cells alone.
    Instantiate("Environment/Pillar", {.position = Vec2(102, 47), .parent = room.Get()});
    MarkAsGenerated(*Instantiate("Environment/Pillar", {.position = Vec2(105, 47), .parent = room.Get()}));
    DecorationApplier::ApplyAllDecorations(*room, grid);
    EXPECT_EQ(Where(grid, &Tile::obstacle), (Picture{"......", ".xx...", ".xx...", "......"}));
    EXPECT_EQ(room->ChildCount(), 2);
}

}  // namespace

// The themes' table gives each tile set its kinds in order, with what the theme changes in them; tile sets that name
// one decorator share it, and one without hallways has none.
TEST(Themes, EachTileSetTakesItsKindsFromTheTableInItsOrder) {
    // Find gives a pointer to the table's entry, or null for an unknown name, and the entry itself
    // points to the decorator, hence two stars. With one star, as for the two hallways below, the
    // comparison asks whether they are the same object.
    const Decorator& air = **Decorator::TileSetDecorators().Find("AirTileSet");
    ASSERT_FALSE(air.roomDecorations.empty());
    const auto dove = std::ranges::find(air.roomDecorations, "DoveDecoration", &Decoration::name);
    ASSERT_NE(dove, air.roomDecorations.end());
    // Chance and distance are values the theme may set for itself, so changing them in the recipe
    // alone need not change them here.
    EXPECT_FLOAT_EQ((*dove)->spawnChance, 0.2f);
    EXPECT_FLOAT_EQ((*dove)->minDupeDistance, 8);

    const Decorator::Table& hallways = HallwayDecorator::TileSetHallwayDecorators();
    const Decorator& lightning = **hallways.Find("LightningTileSet");
    const auto barrel = std::ranges::find(lightning.roomDecorations, "BarrelHorDecoration", &Decoration::name);
    ASSERT_NE(barrel, lightning.roomDecorations.end());
    EXPECT_EQ((*barrel)->templateObject, "Environment/Lightning/MetalBarrelSmall");
    EXPECT_EQ(*hallways.Find("HomeTileSet"), *hallways.Find("CastleBaseTileSet"));
    EXPECT_EQ(hallways.Find("FinalBossTileSet"), nullptr);
}

// The grass grows on the wall's foot and over the edge of the floor below it; its empty cells change nothing, and the
// corner on the other side is the same turned round.
TEST_F(Decorations, CornerGrassStampsTheWallAndTheFloorBelowAndLeavesTheirOtherLayersAlone) {
    const struct {
        const char* deco;
        Picture map;
        bool mirrored;
    } corners[] = {{"RightWallCornerGrassDecoration", {"===", "=..", "=.."}, false},
                   {"LeftWallCornerGrassDecoration", {"===", "..=", "..="}, true}};
    for (const auto& corner : corners) {
        const TileGrid grid = GridOf(corner.map);
        // Both maps are stamped at (0, 1), on the wall with floor right below; they differ in the
        // side on which the wall comes down.
        ASSERT_TRUE(TryAt(*DecorationCatalogue::Make(corner.deco), {grid, {0, 1}})) << corner.deco;
        const Tile &wall = *grid(0, 1), &floor = *grid(1, 1);
        EXPECT_EQ(wall.layers[TileLayer::WallDoodad].tileSetID, 141) << corner.deco;
        EXPECT_EQ(wall.layers[TileLayer::Wall].tileSetID, 98) << corner.deco;
        EXPECT_EQ(floor.layers[TileLayer::Floor].tileSetID, 130) << corner.deco;
        EXPECT_TRUE(wall.layers[TileLayer::WallDoodad].hasDoodad && floor.layers[TileLayer::Floor].hasDoodad);
        // The layers the stamp does not name must stay as they were, so the wall cell gains no
        // floor tile and the floor cell no wall doodad.
        EXPECT_EQ(wall.layers[TileLayer::Floor].tileSetID, 0) << corner.deco;
        EXPECT_FALSE(floor.layers[TileLayer::WallDoodad].hasDoodad || floor.layers[TileLayer::Wall].hasDoodad);
        EXPECT_EQ(wall.layers[TileLayer::WallDoodad].flipX, corner.mirrored) << corner.deco;
        EXPECT_EQ(floor.layers[TileLayer::Floor].flipX, corner.mirrored) << corner.deco;
        // Mirroring goes by layer: the doodad and the floor are turned round in the left corner,
        // but the wall's own tile is not in either corner.
        EXPECT_FALSE(wall.layers[TileLayer::Wall].flipX) << corner.deco;
    }
}

// A vine is laid from the earth atlas over the cap and the face below, but only the cap's row counts as taken.
TEST_F(Decorations, AVineOverTheCapsMarksOnlyItsTopRow) {
    const TileGrid grid = Hall(24);
    ASSERT_TRUE(TryAt(*DecorationCatalogue::Make("OverlayVineDecoration"), {grid, {4, 10}}));
    const TileLayerData &cap = grid(4, 10)->layers[TileLayer::OverlayDoodad],
                        &face = grid(5, 11)->layers[TileLayer::OverlayDoodad];
    EXPECT_EQ(cap.tileSetID, 641);
    EXPECT_EQ(cap.TileSetName(), "EarthTileSet");
    EXPECT_TRUE(cap.hasDoodad);
    // A tile ID without hasDoodad is intended here, so the flag cannot be worked out from the ID;
    // the dirt patch below, by contrast, sets both together.
    EXPECT_GT(face.tileSetID, 0);
    EXPECT_FALSE(face.hasDoodad);
}

// The large dirt patches would overlap the cells where the earth table keeps its cliff's transitions and its pit
// covers: they leave those cells of a floor alone, and lay the rest of both their shapes.
TEST_F(Decorations, ALargeDirtPatchLaysNoneOfTheCellsOfTheEarthTablesPits) {
    // The tile numbers alone are needed, so the set is made without its atlas. The cast gives null
    // for any other type, which the ASSERT catches before the lists are read.
    const std::unique_ptr<TileSet> table = TileSet::WithoutAtlas("EarthTileSet");
    const auto* earth = dynamic_cast<const EarthTileSet*>(table.get());
    ASSERT_TRUE(earth);
    std::set<int> pitCells;
    for (const TileIDs* cells :
         {&earth->pitOverrideTiles, &earth->platformWallTransitionTiles, &earth->platformWallLowerTransitionTiles})
        pitCells.insert(cells->begin(), cells->end());
    std::set<int> laid;
    // The shape is drawn anew for each placement, and 493 and 781 tell the two apart. The loop
    // ends once both have been seen; if 40 attempts do not suffice, the check after it fails, so
    // the last check never passes on one shape alone.
    for (int attempt = 0; attempt < 40 && !(laid.contains(493) && laid.contains(781)); ++attempt) {
        // A new grid for each attempt, so no earlier patch is in the way and the IDs found belong
        // to this placement.
        const TileGrid grid = OpenFloor(10, 10);
        ASSERT_TRUE(TryAt(*DecorationCatalogue::Make("LargeDirtPatchDecoration"), {grid, {2, 2}}));
        grid.ForEachTile([&](const Tile& tile, int, int) {
            const TileLayerData& layer = tile.layers[TileLayer::FloorDoodad];
            // A cell that the patch leaves out must not count as taken either.
            EXPECT_EQ(layer.hasDoodad, layer.tileSetID > 0);
            if (layer.tileSetID > 0) laid.insert(layer.tileSetID);
        });
    }
    EXPECT_TRUE(laid.contains(493) && laid.contains(781)) << "both shapes are laid";
    for (const int id : laid) EXPECT_FALSE(pitCells.contains(id)) << id;
}
