// Barrels, pots and benches, which stand along walls.

#include "core/directions.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/decoration.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "rooms/destructibles/destructible.h"

using namespace recipe_words;

namespace {

// The bench's picture faces right.
class LeftFacingDecoration : public Decoration {
    // The base method spawns first, so this only touches an object that already exists, and the
    // same object goes back to the caller whether or not it was turned.
    Ref<SceneObject> SpawnTemplate(const DecoSite& site) override {
        const Ref<SceneObject> object = Decoration::SpawnTemplate(site);
        // Decoration::SpawnTemplate returns null for a template listed as not built, so the object
        // is checked before it is asked for its Destructible.
        if (const Ref<Destructible> bench = object ? object->Get<Destructible>() : nullptr) {
            bench->facingDirOverride = FacingDirection::Left;
            bench->useFacingDirOverride = true;
        }
        return object;
    }
};

// Its side wall runs on for two cells past each end.
Recipe SideBench(std::string_view base, MapOrdinalDirections above, MapOrdinalDirections below) {
    // The fixed size must replace the base's range of two to four rows, since without groups
    // CanPlace refuses a range. The base also spawns on every tile, which over these three cells
    // would give three benches; with that off, only the origin gets one.
    return Like(base)
        .Size(3, 1)
        .Chance(0.02f)
        .Spacing(3)
        .Spawns("Environment/CastleBase/BenchVert", Vec2(0.5f, 3))
        .OnEveryTile(false)
        .Tests({NoDoodad({FloorDoodad}), AdjTileTest::FloorNorth().Rows({0}),
                Adjacent(IsWallOrOverlay, above, 2).Rows({0}), Adjacent(IsWallOrOverlay, below, 2).Rows({lastLine})});
}

// The base must spawn on every tile, so that a group of three cells gets three barrels. Callers
// add the longer groups, which have to lie along their own wall.
Recipe Barrels(std::string_view base) {
    return Like(base)
        .Chance(0.01f)
        .Spacing(7)
        .Spawns("Environment/Destructibles/Barrel", Vec2(0.5f, 1))
        .Group("One", "F");
}

Recipe Pots(std::string_view base) {
    return Like(base)
        .Chance(0.01f)
        .Spacing(7)
        .Spawns("Environment/Destructibles/Pot", Vec2(0.5f, 0.75f))
        .Tests({NoDoodad({FloorDoodad})});
}

}  // namespace

DECORATION(DoodadAgainstWallDecoration) {
    return Recipe()
        .Size(1, 1)
        .Tests({FreeFloor(), AdjTileTest::AgainstWall()})
        .Marks({FloorDoodad, FloorDoodad2, FloorDoodad3});
}

// The sizes are least and most rows, then least and most columns: here one row of two to four
// cells. A range is never placed as it stands, so a recipe built on this one must bring groups or
// a fixed size. Groups are not held to the range, so a single barrel still fits.
DECORATION(HorWallDoodadLineDecoration) {
    return Like("DoodadAgainstWallDecoration").Sizes({1, 1, 2, 4}).OnEveryTile().Tests({AdjTileTest::WallNorthRow0()});
}

// Each cell is tested by itself, so one may have its wall to the west and the next to the east.
DECORATION(VertWallDoodadLineDecoration) {
    return Like("DoodadAgainstWallDecoration")
        .Sizes({2, 4, 1, 1})
        .OnEveryTile()
        .Tests({AnyOf({AdjTileTest::WallOrOverlayWest(), AdjTileTest::WallOrOverlayEast()})});
}

DECORATION(VertLeftWallDoodadLineDecoration) {
    return Like("DoodadAgainstWallDecoration")
        .Sizes({2, 4, 1, 1})
        .OnEveryTile()
        .Tests({AdjTileTest::WallOrOverlayWestCol0()});
}

DECORATION(VertRightWallDoodadLineDecoration) {
    return Like("DoodadAgainstWallDecoration")
        .Sizes({2, 4, 1, 1})
        .OnEveryTile()
        .Tests({AdjTileTest::WallOrOverlayEastLastCol()});
}

DECORATION(BarrelHorDecoration) {
    return Barrels("HorWallDoodadLineDecoration").Group("Two", "F F").Group("Three", "F F F").Tests({NoFloorDoodads()});
}

// Each cell needs wall or overlay on a northern and on a southern diagonal, so the side wall must
// run on past both ends. For barrels in rows 4 to 6 the tests reach from row 3 to row 7.
DECORATION(BarrelVertDecoration) {
    return Barrels("VertWallDoodadLineDecoration")
        .Group("Two", "F / F")
        .Group("Three", "F / F / F")
        .Tests({AnyOf({AdjTileTest::WallOrOverlayNorthWest(), AdjTileTest::WallOrOverlayNorthEast()}),
                AnyOf({AdjTileTest::WallOrOverlaySouthWest(), AdjTileTest::WallOrOverlaySouthEast()}),
                NoDoodad({FloorDoodad})});
}

DECORATION(PotHorDecoration) { return Pots("HorWallDoodadLineDecoration").Group("Two", "F F").Group("Three", "F F F"); }

// Without the barrels' diagonal tests, pots may stand right at the end of a side wall.
DECORATION(PotVertDecoration) {
    return Pots("VertWallDoodadLineDecoration").Group("Two", "F / F").Group("Three", "F / F / F");
}

DECORATION(PotFancyHorDecoration) { return Like("PotHorDecoration").Spawns("Environment/Air/PotFancy"); }

DECORATION(PotFancyVertDecoration) { return Like("PotVertDecoration").Spawns("Environment/Air/PotFancy"); }

// Its top row lies on the wall.
DECORATION(BenchHorDecoration) {
    // The tests look one column past each end, which keeps the bench off corners and wall ends:
    // for columns 5 to 7, they ask for wall and floor in columns 4 and 8.
    return Recipe()
        .Size(2, 3)
        .Chance(0.03f)
        .Spacing(3)
        .Spawns("Environment/CastleBase/BenchHor", Vec2(1.5f, 2))
        .Tests({TerrainTypeTest::Wall().Rows({0}), TerrainTypeTest::Floor().Rows({1}), NoDoodad({WallDoodad3}),
                NoFloorDoodads(), ConnectionTypeTest::None(), ObstacleTest::IsNotObstacleTest(),
                AdjTileTest::WallNorthWest().Rows({0}).Cols({0}),
                AdjTileTest::WallNorthEast().Rows({0}).Cols({lastLine}), AdjTileTest::FloorWest().Rows({1}).Cols({0}),
                AdjTileTest::FloorEast().Rows({1}).Cols({lastLine})})
        .Marks({FloorDoodad, FloorDoodad2, FloorDoodad3});
}

DECORATION(BenchVertLeftWallDecoration) { return SideBench("VertLeftWallDoodadLineDecoration", NorthWest, SouthWest); }

// The wall is to the east here, so the bench has to be turned to face away from it.
DECORATION(BenchVertRightWallDecoration) {
    return SideBench("VertRightWallDoodadLineDecoration", NorthEast, SouthEast).As<LeftFacingDecoration>();
}
