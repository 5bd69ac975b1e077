// What hangs on walls, and the tiles that finish their faces.

#include "core/directions.h"
#include "core/element_type.h"
#include "decoration/auto_tiler.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/decoration.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "level/grid/tile.h"
#include "level/level.h"

class SceneObject;

using namespace recipe_words;

namespace {

// The Air theme's walls have a deeper cornice.
class HungBelowCornice : public Decoration {
    // Set anew at each spawn, because one instance serves all placements while the level's element
    // can change. It overwrites whatever y the recipe gave and leaves x alone. The base method
    // subtracts y, so 0.25 hangs the object a quarter of a cell lower.
    Ref<SceneObject> SpawnTemplate(const DecoSite& site) override {
        templateWorldOffset.y = Level::element == ElementType::Air ? 0.25f : 0;
        return Decoration::SpawnTemplate(site);
    }
};

// All six cells must be wall. Marking WallDoodad3 on them is what lets later pieces that test this
// layer see that the place is taken.
Recipe WallHanging() {
    return Recipe().Size(3, 2).Tests({TerrainTypeTest::Wall(), NoWallDoodads(), WallEitherSide()}).Marks({WallDoodad3});
}

// The shade where a wall's face runs into a side wall. The tiles are drawn for the western end.
Recipe CornerGradient(int firstID, MapOrdinalDirections sideWall) {
    // Only the top cell's neighbour is tested for the side wall; the two cells below it need only
    // be wall themselves.
    Recipe recipe = Recipe()
                        .Blocks(WallDoodad4, {3, 1}, {firstID})
                        .Tests({TerrainTypeTest::Wall(), Adjacent(IsOverlay, sideWall).Rows({0})});
    // One set of tiles serves both ends, so callers pass the same id with East or West, and only
    // East is mirrored.
    return sideWall == East ? recipe.Mirrors(WallDoodad4) : recipe;
}

// The stones where a wall's face ends beside open floor; likewise.
Recipe WallEdge(int firstID, MapOrdinalDirections openSide) {
    // South joined with the open side is a diagonal: with East, the cell south-east of the bottom
    // row must be floor.
    Recipe recipe = Recipe()
                        .Blocks(WallDoodad3, {3, 1}, {firstID})
                        .Tests({TerrainTypeTest::Wall(), Adjacent(IsFloor, South | openSide).Rows({2})});
    return openSide == East ? recipe.Mirrors(WallDoodad3) : recipe;
}

// Writes to the Wall layer itself and not to a doodad layer. The tests for the cells above and
// below decide which row of the face a panel can take.
Recipe PlazaWallPanel(const std::vector<int>& firstIDs, TileRule above, TileRule below) {
    return Recipe()
        .Chance(0.15f)
        .Blocks(Wall, {1, 2}, firstIDs)
        .Tests({TerrainTypeTest::Wall(), std::move(above), std::move(below)});
}

}  // namespace

// With a spacing of 2, a banner on columns 5 and 6 lets the next one in the same rows begin at
// column 8, since a distance of exactly 2 is allowed. The named group makes this hold against
// every decoration that shares it.
DECORATION(BannerDecoration) {
    return WallHanging().Chance(0.04f).Spacing(2).SpacingGroup("Banner").Spawns("Environment/CastleBase/Banner",
                                                                                Vec2(1, 3));
}

DECORATION(ShieldAndSwordsDecoration) {
    return WallHanging().Chance(0.03f).Spacing(4).Spawns("Environment/CastleBase/ShieldAndSwords", Vec2(1, 2.25f));
}

// No spacing is set, so only the tests keep paintings apart. The footprint grows southwards, so
// its last row is the one that must meet the floor.
DECORATION(PaintingDecoration) {
    return WallHanging()
        .Chance(0.05f)
        .Spawns("Environment/Destructibles/Painting")
        .Tests({AdjTileTest::FloorSouth().Rows({lastLine})})
        .As<HungBelowCornice>();
}

// Its first row is the floor before the wall.
DECORATION(ShelfDecoration) {
    // Growing north-east makes row 0 the floor and rows 1 and 2 the wall above it. Hence only row
    // 0 becomes an obstacle, and only the upper two rows are tested and marked on the wall layers.
    return Recipe()
        .Size(3, 3)
        .Grows(NorthEast)
        .Chance(0.1f)
        .Spawns("Environment/Destructibles/Shelf", Vec2(1.5f, 1))
        .Tests({TerrainTypeTest::Floor().Rows({0}), AdjTileTest::WallNorthRow0(),
                ObstacleTest::IsNotObstacleTest().Rows({0}), NoDoodad({Floor, FloorDoodad2, FloorDoodad3}),
                NoDoodad({WallDoodad3, WallDoodad4}).RowsAfter(0), ConnectionTypeTest::None()})
        .Tiler(AutoTiler::MarkAsObstacle().When({TileGridRowTest(0)}))
        .MarksRows({1, 2}, WallDoodad3)
        .MarksRows({1, 2}, WallDoodad4);
}

// This footprint grows northwards, so the row that must meet the floor is row 0, where the
// painting uses its last line.
DECORATION(WallTorchDecoration) {
    return Recipe()
        .Size(3, 1)
        .Grows(NorthEast)
        .Chance(0.02f)
        .Spacing(5)
        .SpacingGroup("WallLightSource")
        .Spawns("Environment/WallTorch", Vec2(0.5f, -0.5f))
        .Tests({TerrainTypeTest::Wall(), NoWallDoodads(), NoDoodad({WallDoodad4}), WallEitherSide(),
                AdjTileTest::FloorSouth().Rows({0})})
        .Marks({WallDoodad3, WallDoodad4});
}

// The five rows run from the cap down over three rows of wall to the floor, and each layer is
// tested for doodads only in the rows where the pillar covers it.
DECORATION(WallPillarDecoration) {
    return Recipe()
        .Chance(0.25f)
        .Spacing(3)
        .Blocks("O / W3 / W3 / W3 / F", {5, 1}, {18, 17})
        .Tests({OverlayTypeTest::TopWallRow0(), TerrainTypeTest::Floor().Rows({lastLine}),
                WallEitherSide().Rows(faceRows), TerrainTypeTest::NotPit(), AdjTileTest::NoPitSurround2(),
                Adjacent(IsOverlay, North, 3).Rows({0}), NoWallDoodads().Rows(faceRows),
                NoDoodad({OverlayDoodad}).Rows({0}), NoDoodad({FloorDoodad}).Rows({lastLine})});
}

// Passing East asks for the side wall on the eastern side and mirrors the tiles; the recipes below
// differ only in side and first tile id.
DECORATION(LeftWallCornerGradientDecoration) { return CornerGradient(13, East); }
DECORATION(RightWallCornerGradientDecoration) { return CornerGradient(13, West); }
DECORATION(HomeLeftWallCornerGradientDecoration) { return CornerGradient(385, East); }
DECORATION(HomeRightWallCornerGradientDecoration) { return CornerGradient(385, West); }
DECORATION(MuseumLeftWallCornerGradientDecoration) { return CornerGradient(417, East); }
DECORATION(MuseumRightWallCornerGradientDecoration) { return CornerGradient(417, West); }

DECORATION(LeftWallEdgeDecoration) { return WallEdge(173, East); }
DECORATION(RightWallEdgeDecoration) { return WallEdge(173, West); }
DECORATION(HomeLeftWallEdgeDecoration) { return WallEdge(321, East); }
DECORATION(HomeRightWallEdgeDecoration) { return WallEdge(321, West); }

// Takes a row with wall both above and below it, so never the row under the cap or the one at the
// floor.
DECORATION(PlazaTopWallLargeTileDeco) {
    return PlazaWallPanel({104, 106}, AdjTileTest::WallNorth(), AdjTileTest::WallSouth());
}
// Takes the row directly under the cap, as the cell to its north must be overlay.
DECORATION(PlazaMidWallLargeTileDeco) {
    return PlazaWallPanel({72}, AdjTileTest::OverlayNorth(), AdjTileTest::WallSouth());
}
DECORATION(PlazaBotWallLargeTileDeco) {
    return PlazaWallPanel({136}, AdjTileTest::WallNorth(), AdjTileTest::FloorSouth());
}
