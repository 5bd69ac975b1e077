#include "level/builders/overlay_generator.h"
#include "level/grid/tile_grid_extension.h"
#include "level/map_fixture.h"

namespace {

using Picture = std::vector<std::string>;

TEST(TileGrid, ASectionSharesItsParentsCellsWhileACopyHasBareTilesOfItsOwn) {
    TileGrid grid(8, 10);
    std::vector sections = {TileGridSection(grid, 4, 5, 2, 3)};
    Tile* tile = sections[0].Set(1, 2, Tile::Make(Tile::TerrainType::Pit));
    tile->obstacle = tile->hasEnemy = tile->layers[TileLayer::FloorDoodad].hasDoodad = true;
    EXPECT_EQ(grid(5, 7), tile);
    EXPECT_THROW(sections[0](2, 0), std::out_of_range);
    EXPECT_THROW(TileGridSection(grid, 4, 5, 5, 3), std::out_of_range);

    const TileGrid copy = grid;
    EXPECT_NE(copy(5, 7), tile);
    EXPECT_TRUE(copy(5, 7)->IsPit() && copy(5, 7)->obstacle);
    EXPECT_FALSE(copy(5, 7)->hasEnemy || copy(5, 7)->HasDoodad());

    EXPECT_EQ(grid.Padd(2, 1, 3, 4)(7, 11), tile);
    EXPECT_EQ(IntVec2(tile->row, tile->col), IntVec2(7, 11));
}

TEST(TileGrid, WallsRiseAboveFloorsAndLowGapsAreFlooredOver) {
    TileGrid grid = GridOf({"    ", "    ", "    ", "   .", "  . ", "    ", "    ", " .# ", ".~.."});
    grid.FinalizeTerrain();
    EXPECT_EQ(PictureOf(grid), Picture({"   =", "  ==", "  ==", "  =.", " =. ", "==.=", "==.=", "=..=", ".~.."}));
}

TEST(TileGrid, TheOverlayRingsARoomAndBlackensWhatLiesBeyond) {
    TileGrid grid = GridOf({"===", "...", "..."}).Padd(3, 3, 3, 3);
    OverlayGenerator::GenerateOverlay(grid, 2);
    Picture overlays(grid.RowCount(), std::string(grid.ColCount(), ' '));
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        overlays[row][col] = ".#TB][abcd21rl"[static_cast<int>(tile.overlay)];
    });
    EXPECT_EQ(overlays, Picture({"         ", " ####### ", " #1TTT2# ", " #[...]# ", " #[...]# ", " #lBBBr# ",
                                 " ####### ", "         ", "         "}));
}

TEST(TileGrid, GroupsJoinAtCornersAndAreRingedByTheirOutline) {
    const TileGrid grid = GridOf({"......~", ".~~~...", ".~~~...", ".~~~...", "....~.."});
    const auto [groups, outlines] = TileGridExtension::GetConnectedTileGroupOutlines(grid, &Tile::IsPit);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0].empty());
    EXPECT_EQ(groups[1].size(), 10u);
    EXPECT_EQ(outlines[1].size(), 17u);
    const auto corner = std::ranges::find(outlines[1], Vec2(0, 0), &Vec2WithDir::position);
    EXPECT_EQ(corner->directions, MapOrdinalDirections::SouthEast);
    EXPECT_EQ(PictureOf(TileGridExtension::Trim(GridOf({"####", "#. #", "##~#"}))), Picture({". ", "#~"}));
}

}  // namespace
