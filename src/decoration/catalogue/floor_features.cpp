// What lies or stands on the open floor: slabs, rugs, pits, pillars and spikes.

#include "core/directions.h"
#include "decoration/auto_tiler.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/decoration.h"
#include "decoration/enemies/enemy_decoration.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "level/grid/tile.h"
#include "rooms/hazards/floor_spike.h"

// Builds the recipes for features of the open floor, each a chain that sets chance, spacing,
// footprint, rules and what is put down: blocks of tiles, a spawned template or auto-tiled layers.
// Several start from another recipe by name through Like, so a change to PitDecoration,
// PillarDecoration or SpikeDecorationBase also reaches those built on it. Where a recipe alone is
// not enough, As puts a class behind it, as SpikeField does to carry the spike mode from one field
// to the next. Throughout turns a rule for one cell into a rule for a whole footprint, which the
// hallway pit needs.
class TileGrid;

using namespace recipe_words;

namespace {

// A field of spikes. Once one field has come out automatic, all later ones are.
class SpikeField : public Decoration {
    // The roll comes before the base class places the field, so the mode is settled before any
    // spike of it spawns. The operator |= does not short-circuit: a number is drawn on every call,
    // even when the flag is already set, and so the sequence of draws does not depend on it.
    void Place(const DecoSite& site) override {
        autoSpikes |= Random::Of(Purpose::Dressing).Value() > 0.5f;
        Decoration::Place(site);
    }
    // A null result from the base is passed on untouched. Otherwise the template must carry a
    // FloorSpike, because what Get returns is used at once. While autoSpikes is false the spike
    // keeps the mode its template came with.
    Ref<SceneObject> SpawnTemplate(const DecoSite& site) override {
        const Ref<SceneObject> object = Decoration::SpawnTemplate(site);
        if (object && autoSpikes) object->Get<FloorSpike>()->mode = FloorSpike::FloorSpikeMode::Auto;
        return object;
    }

    // It belongs to the decoration object and nothing here sets it back, so it lasts as long as
    // that object does.
    bool autoSpikes = false;
};

// Asked at the top left cell, it passes if its rule passes on the whole footprint.
class Throughout : public TileGridTest {
public:
    explicit Throughout(TileRule rule) : rule(std::move(rule)) {}
    // The loops always run the full row and column count from the given cell, so the rule must be
    // kept to row 0 and column 0; asked elsewhere, it would read past the footprint. For a
    // footprint of 4 rows by 6 columns at grid cell (10, 20), the last cell tried is (13, 25). The
    // first failure ends the search.
    bool InternalTest(const TileGrid& grid, const FootprintCell& origin) const override {
        for (int row = 0; row < origin.rowCount; ++row) {
            for (int col = 0; col < origin.colCount; ++col) {
                // Each cell is passed with its own row and column inside the footprint, so an
                // inner rule limited to certain rows or columns still works.
                if (!rule->Test(grid, {origin.row + row, origin.col + col, row, col, origin.rowCount, origin.colCount}))
                    return false;
            }
        }
        return true;
    }

private:
    TileRule rule;
};

// Holds what the inlaid slabs share; the caller adds the tiles with Blocks.
Recipe FloorInlay(float chance) {
    return Recipe().Chance(chance).Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround(), NoDoodad({Floor}),
                                          RoomStubTest::NotHallway(), PathTypeTest::None()});
}

// An empty group sets no limit on the cells, as for the middle of the rug. With several tests in
// the group a cell must pass them all, which is how a corner is told from an edge.
AutoTiler RugTiles(std::vector<int> ids, GridTestGroup where) {
    return {.tileSetIDs = std::move(ids),
            .tileLayerNames = {FloorDoodad},
            .markAsDoodad = true,
            .testGroup = std::move(where)};
}

}  // namespace

// It spans a passage four cells wide.
DECORATION(ArchwayDecoration) {
    // Keeps a rule to the two posts: the W cells in rows 2 to 4 of the outer columns, 0 and 5.
    const auto onPosts = [](const TileRule& rule) { return rule.Rows({2, 3, 4}).Cols({0, 5}); };
    return Recipe()
        .Priority(10)
        .Chance(0.4f)
        .Spacing(1)
        .Spawns("Environment/CastleBase/Archway", Vec2(3, 5))
        .Group("ArchwayDoodads", "O . . . . O / O . . . . O / W . . . . W / W . . . . W / W . . . . W")
        .Tests({onPosts(TerrainTypeTest::Wall()), TerrainTypeTest::Floor().Cols({1, 2, 3, 4}),
                AdjTileTest::FloorSouth().Rows({lastLine}), onPosts(NoDoodad({WallDoodad})),
                ObstacleTest::IsNotObstacleTest()});
}

DECORATION(LargeFloorTileDecoration) { return FloorInlay(0.05f).Blocks(Floor, {2, 2}, {280, 282}); }

DECORATION(PlazaGrassTileDeco) {
    // These blocks go on FloorDoodad, while the other inlays here are put on Floor itself.
    return FloorInlay(0.075f).Blocks(FloorDoodad, {1, 1}, {389, 390, 391}).Blocks(FloorDoodad, {2, 2}, {392, 394});
}

DECORATION(PlazaHorVertTileDecoration) {
    // Sizes are rows first. Upright blocks are one column wide, so their ids step by one; flat
    // ones are two wide, so theirs step by two.
    return FloorInlay(0.1f).Blocks(Floor, {2, 1}, {229, 230, 231}).Blocks(Floor, {1, 2}, {293, 295, 297});
}

DECORATION(PlazaLargeFloorTileDecoration) {
    return Like("PlazaHorVertTileDecoration").Chance(0.03f).Blocks(Floor, {2, 2}, {201, 203, 205, 207});
}

// Having no groups, it is placed only by one who gives it a fixed size.
DECORATION(RugDecoration) {
    // Rugs range from 4 to 30 cells a side, so the far edges are named by lastLine and not by a
    // number.
    const TileRule top = TileGridRowTest(0), bottom = TileGridRowTest(lastLine), left = TileGridColTest(0),
                   right = TileGridColTest(lastLine);
    const TileRule nearCorner =
        AdjTileTest([](const Tile& tile) { return !tile.IsFloor() && !tile.IsWall(); }, NorthWest, 1, 2, true);
    // The tilers run from the general to the particular, and that order matters: the top left cell
    // passes the plain, left, top and corner tilers, and the corner's tile must be the one that
    // stays. Ids step by 32 from line to line, as in 567, 599, 631, 663 and 695 down the left
    // side. The two rules on what lies north and north-west are asked at the top left cell alone.
    return Recipe()
        .Sizes({4, 30, 4, 30})
        .Priority(1)
        .Chance(0.4f)
        .Tests({TerrainTypeTest::Floor(), AdjTileTest::FloorSurround2(), NoDoodad({FloorDoodad}),
                ObstacleTest::IsNotObstacleTest(), Adjacent(IsWall, North, 1, 2).Rows({0}).Cols({0}),
                nearCorner.Rows({0}).Cols({0})})
        .Tiler(RugTiles({600, 601, 632, 633, 664, 665}, {}))
        .Tiler(RugTiles({599, 631, 663}, {left}))
        .Tiler(RugTiles({602, 634, 666}, {right}))
        .Tiler(RugTiles({568, 569}, {top}))
        .Tiler(RugTiles({696, 697}, {bottom}))
        .Tiler(RugTiles({567}, {top, left}))
        .Tiler(RugTiles({570}, {top, right}))
        .Tiler(RugTiles({698}, {bottom, right}))
        .Tiler(RugTiles({695}, {bottom, left}));
}

DECORATION(PitDecoration) {
    // The tests also look at the cells around the pit, so that it keeps clear of paths,
    // connections and obstacles beside it. HallwayPitDecoration inherits these rules.
    return Recipe()
        .As<PitDecoration>()
        .Size(4, 4)
        .Priority(10)
        .Chance(0.05f)
        .Spacing(5)
        .Tests({FreeFloor(), NoDoodad({FloorDoodad}), AdjTileTest::NoFloorDoodadSurround(),
                AdjTileTest::NoConnectionSurround(), AdjTileTest::NoPathSurround(), PathTypeTest::None(),
                AdjTileTest::NoObstacleSurround2(), RoomStubTest::NotSurvival(), RoomStubTest::NotRandomSurvival()})
        .Tiler(AutoTiler::Pit());
}

// It fills a hallway from wall to wall. All of it must lie in one straight stretch: no dash turns a corner.
DECORATION(HallwayPitDecoration) {
    // Throughout has to stand inside AnyOf. Asked cell by cell, AnyOf would let a corner through,
    // as one cell could pass as a north-south stretch and the next as an east-west one. Keeping
    // the rule to cell (0, 0) gives Throughout the origin it counts from.
    return Like("PitDecoration")
        .As<HallwayPitDecoration>()
        .Chance(HallwayPitDecoration::defaultPitSpawnChance)
        .Tests({RoomStubTest::Hallway(), AnyOf({Throughout(TileGridGroupTest::LeftRightWallTopBotFloor()),
                                                Throughout(TileGridGroupTest::TopBotWallLeftRightFloor())})
                                             .Rows({0})
                                             .Cols({0})});
}

DECORATION(PlanterDecoration) {
    return Like("FloorDoodadAll2x2Deco")
        .Chance(0.2f)
        .Spacing(4)
        .Spawns("Environment/CastleBase/Planter", Vec2(1, 1.5f))
        .Tests({FreeFloor(), AdjTileTest::WallNorthRow0(), NoFloorDoodads()});
}

DECORATION(PillarDecoration) {
    return Like("ObstacleDecoration2x2").Chance(0.05f).Spacing(6).Spawns("Environment/Pillar", Vec2(1, 2));
}

// Only the template differs, so the pillar's chance of 0.05 and spacing of 6 hold here too.
DECORATION(StatueDecoration) { return Like("PillarDecoration").Spawns("Environment/CastleBase/WizardStatue"); }

DECORATION(ExplosiveBarrelDeco) {
    return Like("FloorDoodadDecoration")
        .Chance(0.08f)
        .Spacing(4)
        .Spawns("Environment/Destructibles/ExplosiveBarrel", Vec2(0.5f, 1))
        .Tests({FreeFloor(), NoFloorDoodads(), AdjTileTest::NoPitSurround2(), AdjTileTest::FloorSurround()});
}

DECORATION(DoveDecoration) {
    // The decoration object is made here and handed over because its constructor takes arguments,
    // which As<T>() has no place for.
    return Recipe(std::make_shared<EnemyDecoration>(1, 1))
        .Chance(0.01f)
        .Spacing(12)
        .Spawns("Enemies/Dove", Vec2(0.5f, 0.5f))
        .Tests({ConnectionTypeTest::None(), RoomStubTest::NotHallway(), AdjTileTest::NoObstacleSurround()});
}

// Like the rug, the spike lines have no size of their own.
DECORATION(SpikeDecorationBase) {
    // One spike spawns on each tile, so even the smallest field of 4 by 4 has 16. Chance, spacing
    // and the SpikeField class pass on to both line recipes below.
    return Like("ObstacleDecoration")
        .As<SpikeField>()
        .Sizes({4, 40, 4, 40})
        .Chance(0.005f)
        .Spacing(20)
        .Spawns("Environment/FloorSpike", Vec2(0.5f, 1))
        .OnEveryTile()
        .Tests({AdjTileTest::NoObstacleSurround2()});
}

DECORATION(EastWestSpikeLineDecoration) {
    // Sizes gives the least and most rows, then the least and most columns: a band 2 to 8 rows
    // deep and 4 to 40 columns wide, with walls at its east and west ends and floor to the north
    // and south.
    return Like("SpikeDecorationBase")
        .Sizes({2, 8, 4, 40})
        .Tests({TileGridGroupTest::EastWestWall(), TileGridGroupTest::NorthSouthFloor()});
}

DECORATION(NorthSouthSpikeLineDecoration) {
    // The same band turned a quarter: the row and column ranges change places, and so do the sides
    // for wall and floor.
    return Like("SpikeDecorationBase")
        .Sizes({4, 40, 2, 8})
        .Tests({TileGridGroupTest::NorthSouthWall(), TileGridGroupTest::EastWestFloor()});
}

// Only for spikes that are placed by hand; the offset leads back to their cell.
DECORATION(StaticFloorSpikeDecoration) { return Like("ObstacleDecoration").Offset({0.5f, 1}); }
