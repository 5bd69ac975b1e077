// The storm foundry: brass archways, windows onto the storm, arches and coil torches on its slate walls, suits of
// armour with spears, drums and crates of metal below them, bronze benches, lightning rods on the corners of the caps,
// and grates over the charged dark in its hallways. It borrows the terraces' grates, rugs, slabs and pillars.

#include "decoration/catalogue/open_air.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"

using namespace recipe_words;
using namespace open_air;

namespace {

// Something that stands against a wall: its rows on the wall, then those on the floor before it. It marks all three
// layers of each, so that nothing else is put over it.
Recipe AgainstWall(std::string_view spawns, std::string_view spacingGroup, Vec2 offset, int rowsOnWall, int floorRows) {
    const auto picture = [&](std::string_view wall, std::string_view floor) {
        std::string rows;
        for (int row = 0; row < rowsOnWall + floorRows; ++row) {
            const std::string_view cell = row < rowsOnWall ? wall : floor;
            rows += Format("{}{} {}", row == 0 ? "" : " / ", cell, cell);
        }
        return CellLayers(rows.c_str());
    };
    std::vector<int> onWall, onFloor;
    for (int row = 0; row < rowsOnWall + floorRows; ++row) (row < rowsOnWall ? onWall : onFloor).push_back(row);
    return Recipe()
        .Chance(0.25f)
        .Spacing(6)
        .SpacingGroup(spacingGroup)
        .Spawns(spawns, offset)
        .Group(std::string(spacingGroup), picture("W3", "F3"))
        .Group(std::string(spacingGroup), picture("W2", "F2"))
        .Group(std::string(spacingGroup), picture("W", "F"))
        .Tests({AdjTileTest::NoObstacleSurround2(), TerrainTypeTest::Wall().Rows(onWall),
                TerrainTypeTest::Floor().Rows(onFloor), TerrainTypeTest::NotPit(), AdjTileTest::NoPitSurround2(),
                HasDoodadTest::NoWallDoodadSetTest().Rows(onWall), HasDoodadTest::NoWallDoodad2SetTest().Rows(onWall),
                HasDoodadTest::NoWallDoodad3SetTest().Rows(onWall), HasDoodadTest::NoFloorDoodadSetTest().Rows(onFloor),
                HasDoodadTest::NoFloorDoodad2SetTest().Rows(onFloor),
                HasDoodadTest::NoFloorDoodad3SetTest().Rows(onFloor)});
}

}  // namespace

DECORATION(LightningArchwayDeco) { return Archway("Environment/Lightning/LightningArchway", "LightningPillars"); }

DECORATION(LightningWindowDeco) {
    return Window("Environment/Lightning/LightningWindow", "LightningWindow", 0.8f)
        .Group("LightningWindow", "W3 W3 / W3 W3 / W3 W3");
}

DECORATION(LightningWindowLargeDeco) {
    return Window("Environment/Lightning/LightningWindowLarge", "LightningWindow", 0.7f)
        .Group("LightningWindowLarge", "W3 W3 W3 / W3 W3 W3 / W3 W3 W3");
}

DECORATION(LightningWallArchDeco) {
    return Recipe()
        .Chance(0.5f)
        .Spacing(6)
        .SpacingGroup("LightningWallArch")
        .Spawns("Environment/Lightning/LightningWallArch", Vec2(0, 0))
        .Group("LightningWallArch", "W W / W W / W W")
        .Group("LightningWallArch", "W2 W2 / W2 W2 / W2 W2")
        .Group("LightningWallArch", "W3 W3 / W3 W3 / W3 W3")
        .Tests(WallArchTests());
}

DECORATION(LightningWallTorchDeco) {
    return Recipe()
        .Chance(0.25f)
        .Spacing(6)
        .SpacingGroup("LightningWallTorch")
        .Spawns("Environment/Lightning/LightningWallTorch", Vec2(0, 0))
        .Group("LightningWallTorch", "W3 / W3 / W3")
        .Group("LightningWallTorch", "W2 / W2 / W2")
        .Group("LightningWallTorch", "W / W / W")
        .Tests({AdjTileTest::NoObstacleSurround2(), TerrainTypeTest::Wall().Rows(wallRows), TerrainTypeTest::NotPit(),
                AdjTileTest::NoPitSurround2(), HasDoodadTest::NoWallDoodadSetTest().Rows(wallRows),
                HasDoodadTest::NoWallDoodad2SetTest().Rows(wallRows),
                HasDoodadTest::NoWallDoodad3SetTest().Rows(wallRows)});
}

// With three cells of floor before it.
DECORATION(ArmorKnightSpearDeco) {
    return AgainstWall("Environment/Lightning/ArmorKnightSpear", "ArmorKnightSpear", Vec2(0, 3), 3, 1)
        .Tests({Adjacent(IsFloor, South, 3).Rows({3})});
}

DECORATION(MetalBarrelDeco) {
    return AgainstWall("Environment/Lightning/MetalBarrel", "MetalBarrel", Vec2(0, 1), 1, 2).Chance(0.18f);
}

DECORATION(MetalCrateDeco) {
    return AgainstWall("Environment/Lightning/MetalCrate", "MetalCrate", Vec2(0, 1), 1, 2).Chance(0.18f);
}

DECORATION(BenchHorBronzeDeco) {
    return Like("BenchHorDecoration")
        .Chance(0.25f)
        .Spawns("Environment/Lightning/BenchHorBronze")
        .Tests({HasDoodadTest::NoWallDoodad2SetTest()});
}

DECORATION(LightningRodOverlayDeco) {
    return Recipe()
        .Size(1, 1)
        .Chance(0.2f)
        .Spacing(4)
        .Spawns("Environment/Lightning/LightningRodOverlay", Vec2(0, 0))
        .Tests({OverlayTypeTest::MajorCorner(), HasDoodadTest::NoOverlayDoodadSetTest(),
                AdjTileTest::NoOverlayDoodadSurround()});
}

// -- Hallway grates over the charged dark

DECORATION(LightningFloorGrateBaseDeco) { return FloorGrate("LightningFloorGrate", false); }

DECORATION(LightningFloorGrateHorDeco) {
    return FloorGrate("LightningFloorGrate", true)
        .Size(2, 5)
        .Chance(0.18f)
        .Spawns("Environment/Lightning/LightningFloorGrateHor", Vec2(0, 0))
        .Tiler(emptyFloor);
}

DECORATION(LightningFloorGrateVertDeco) {
    return FloorGrate("LightningFloorGrate", true)
        .Size(5, 2)
        .Chance(0.18f)
        .Spawns("Environment/Lightning/LightningFloorGrateVert", Vec2(0, 0))
        .Tiler(emptyFloor);
}
