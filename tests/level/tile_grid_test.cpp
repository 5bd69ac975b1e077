/*
 * Checks the grid's storage, then the passes that work on a whole grid: finishing the terrain,
 * laying the overlay, grouping tiles and trimming. Grids are mostly drawn as rows of characters
 * and compared as pictures. Tiles are shared, so a section or a padded grid leads to the same tile
 * as its source, while a copied grid has new ones.
 */
#include "level/grid/tile_grid.h"
#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "engine/base/zeroed_pages.h"
#include "level/builders/overlay_generator.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid_extension.h"
#include "level/map_fixture.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using Picture = std::vector<std::string>;

TEST(TileGrid, ASectionSharesItsParentsCellsWhileACopyHasBareTilesOfItsOwn) {
    TileGrid grid(8, 10);
    std::vector sections = {TileGridSection(grid, 4, 5, 2, 3)};
    // The section covers rows 4 to 5 and columns 5 to 7, so its (1, 2) is the parent's (5, 7). Its
    // row 2 is refused although the parent has a row 6.
    Tile* tile = sections[0].Set(1, 2, Tile::Make(Tile::TerrainType::Pit));
    tile->obstacle = tile->hasEnemy = tile->layers[TileLayer::FloorDoodad].hasDoodad = true;
    EXPECT_EQ(grid(5, 7), tile);
    EXPECT_THROW(sections[0](2, 0), std::out_of_range);
    EXPECT_THROW(TileGridSection(grid, 4, 5, 5, 3), std::out_of_range);

    const TileGrid copy = grid;
    EXPECT_NE(copy(5, 7), tile);
    EXPECT_TRUE(copy(5, 7)->IsPit() && copy(5, 7)->obstacle);
    EXPECT_FALSE(copy(5, 7)->hasEnemy || copy(5, 7)->HasDoodad());

    // Two rows on top and four columns on the left move the tile from (5, 7) to (7, 11), and its
    // own row and col follow.
    EXPECT_EQ(grid.Padded(2, 1, 3, 4)(7, 11), tile);
    EXPECT_EQ(IntVec2(tile->row, tile->col), IntVec2(7, 11));
}

// The pages of `first` to `end` that hold memory of their own; a page only read would count too.
size_t PagesHeld([[maybe_unused]] const void* first, [[maybe_unused]] const void* end) {
#if defined(__linux__)
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore wants a start on a page boundary, so the range is widened to whole pages: with pages
    // of 4096, 5000 to 9000 becomes 4096 to 12288.
    const uintptr_t from = reinterpret_cast<uintptr_t>(first) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(end) + page - 1) & ~(page - 1);
    std::vector<unsigned char> held((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, held.data()) != 0) return SIZE_MAX;
    return static_cast<size_t>(std::ranges::count_if(held, [](unsigned char flags) { return flags & 1; }));
#else
    return 0;
#endif
}

TEST(TileGrid, AFloorSizedGridHoldsThePagesOfItsTilesAloneAndLetsItsTilesGo) {
    std::weak_ptr<Tile> far;
    {
        TileGrid grid(512, 512);
        grid.Set(3, 500, Tile::Make(Tile::TerrainType::Floor));
        grid.Set(400, 7, Tile::Make(Tile::TerrainType::Wall));
        far = grid.Share(3, 500);
        // This count comes before the lookups below, since reading a cell could bring in its page
        // as well.
        if (ZeroedPages::MapsPages()) EXPECT_EQ(PagesHeld(&grid.Share(0, 0), &grid.Share(511, 511) + 1), 2u);

        EXPECT_EQ(grid.ValidTileCount(), 2);
        EXPECT_EQ(grid.Find(3, 499), nullptr);
        EXPECT_TRUE(grid(400, 7)->IsWall());
        const TileGrid padded = grid.Padded(1, 0, 0, 2);
        EXPECT_EQ(padded(4, 502), far.lock().get());
        EXPECT_EQ(padded.ValidTileCount(), 2);
    }
    EXPECT_TRUE(far.expired());
}

TEST(TileGrid, WallsRiseAboveFloorsAndLowGapsAreFlooredOver) {
    TileGrid grid = GridOf({"    ", "    ", "    ", "   .", "  . ", "    ", "    ", " .# ", ".~.."});
    grid.FinalizeTerrain();
    // In column 2 only three rows lie between the floors, so all become floor, the lone wall too.
    // In column 3 there are four, so rows 5 to 7 become wall and row 4 stays empty.
    EXPECT_EQ(PictureOf(grid), Picture({"   =", "  ==", "  ==", "  =.", " =. ", "==.=", "==.=", "=..=", ".~.."}));
}

TEST(TileGrid, TheOverlayRingsARoomAndBlackensWhatLiesBeyond) {
    TileGrid grid = GridOf({"===", "...", "..."}).Padded(3, 3, 3, 3);
    OverlayGenerator::GenerateOverlay(grid, 2);
    Picture overlays(grid.RowCount(), std::string(grid.ColCount(), ' '));
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        // The overlay's number picks the letter, so this string must keep the order of the enum
        // and covers 0 to 13.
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
    // The block's ring has 16 cells; (4, 4) belongs to the group and drops out, and its neighbours
    // (3, 5) and (4, 5) join, which makes 17.
    EXPECT_EQ(outlines[1].size(), 17u);
    const auto corner = std::ranges::find(outlines[1], Vec2(0, 0), &Vec2WithDir::position);
    EXPECT_EQ(corner->directions, MapOrdinalDirections::SouthEast);
    EXPECT_EQ(PictureOf(TileGridExtension::Trim(GridOf({"####", "#. #", "##~#"}))), Picture({". ", "#~"}));
}

}  // namespace
