/*
 * Checks which atlas tile each theme picks for a cell from the cells around it. Most tests draw a
 * small grid, ask a tile set without its atlas for ids and compare them with a range, while the
 * last loads the real atlases and looks at their pixels. Asking for an id can also write to the
 * tile's other layers or to the cell below, so the order of calls on one grid matters. A grid
 * passed as a plain TileMap gets simpler rules than the same grid passed as a TileGrid.
 */
#include <gtest/gtest.h>

#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/map_fixture.h"
#include "level/tilesets/marker_tile_sets.h"
#include "level/tilesets/tile_set.h"
#include "support/game_fixture.h"

namespace {

using Terrain = Tile::TerrainType;

// Both ends of the range count. With last left out, just one id passes: {3, 0, 130} accepts 130
// alone.
struct Expected {
    int row, col, first, last = first;
};

void ExpectTiles(std::string_view theme, const TileGrid& grid, std::initializer_list<Expected> cases) {
    const auto tileSet = TileSet::WithoutAtlas(theme);
    for (const auto& [row, col, first, last] : cases) {
        const int id = tileSet->TerrainTypeToTileSetID(grid(row, col)->terrain, row, col, grid);
        EXPECT_TRUE(id >= first && id <= last) << theme << " has " << id << " at " << row << ", " << col;
    }
}

// Three rows of wall over a floor with three pits: one touching the wall at columns 6 and 7, a
// large one in rows 5 to 9 and columns 1 to 4, and a single tile at (7, 6).
const std::vector<std::string> hall = {"=========", "=========", "=========", "......~~.", "......~~.", ".~~~~....",
                                       ".~~~~....", ".~~~~.~..", ".~~~~....", ".~~~~....", "........."};

TEST(TileSets, WallsRimsAndCliffsFollowTheirNeighbours) {
    // Each row further down a wall adds 32 to its range: 34, 66, 98. Over the pit at (2, 6) the
    // lowest row keeps the middle range, and the wall runs on into the pit at (3, 6). The large
    // pit's cliff steps by 32 in the same way, from 545 to 577 and 609.
    ExpectTiles("CastleBaseTileSet", GridOf(hall),
                {{0, 1, 34, 39},
                 {1, 1, 66, 75},
                 {2, 1, 98, 107},
                 {2, 6, 66, 75},
                 {3, 0, 130},
                 {3, 2, 131, 138},
                 {4, 0, 423},
                 {4, 2, 514, 516},
                 {10, 2, 418, 420},
                 {10, 0, 455},
                 {3, 5, 487},
                 {3, 8, 488},
                 {3, 6, 66, 71},
                 {5, 2, 545, 549},
                 {6, 2, 577, 581},
                 {7, 2, 609, 613},
                 {9, 2, 609},
                 {7, 6, 577, 581},
                 {10, 8, 331}});
    // Here the cliff starts directly under the wall, where the castle set carries its wall on.
    ExpectTiles("PrisonTileSet", GridOf(hall), {{3, 6, 545, 549}});
}

TEST(TileSets, LavaMeetsItsCliffsAndBanks) {
    // In row 8 the large pit's left edge, middle and right edge each have ids of their own. The
    // wide spans in row 9 let any id between their ends pass.
    ExpectTiles("FireTileSet", GridOf(hall),
                {{7, 6, 546, 548},
                 {8, 1, 674},
                 {8, 2, 642, 644},
                 {8, 4, 675},
                 {9, 2, 705},
                 {9, 1, 550, 614},
                 {9, 4, 422, 486}});
}

TEST(TileSets, EarthWallsRunOnIntoTheFloorExceptBesideAPit) {
    const TileGrid grid = GridOf(hall);
    const auto earth = TileSet::WithoutAtlas("EarthTileSet");
    // Asking for the wall's id also fills the floor cell below it, which the next two checks read.
    const int wall = earth->TerrainTypeToTileSetID(Terrain::Wall, 2, 1, grid);
    EXPECT_EQ(grid(3, 1)->layers[TileLayer::Floor].tileSetID, wall + 32);
    EXPECT_EQ(grid(3, 1)->layers[TileLayer::Floor].flipX, grid(2, 1)->layers[TileLayer::Wall].flipX);
    // Called only for what it might write: (3, 5) lies beside the pit at (3, 6), so its floor must
    // stay at 0.
    earth->TerrainTypeToTileSetID(Terrain::Wall, 2, 5, grid);
    EXPECT_EQ(grid(3, 5)->layers[TileLayer::Floor].tileSetID, 0);
    ExpectTiles("EarthTileSet", grid, {{4, 6, 585, 589}});
}

TEST(TileSets, LightningRimsTurnTheCornerAtTheVoid) {
    ExpectTiles("LightningTileSet", GridOf({"#~~~#", "#...#", "#...#"}), {{1, 1, 417}, {1, 2, 418, 420}, {1, 3, 421}});
}

TEST(TileSets, APathDrawsItsUnderlayAndAnUnknownOneIsDropped) {
    const TileGrid grid = GridOf({"...", "...", "..."});
    Tile& tile = *grid(1, 1);
    tile.path = Tile::FloorType::TopLeftCorner;
    tile.SetPathTileSetID("water");
    ExpectTiles("ForestTileSet", grid, {{1, 1, 934}});
    EXPECT_EQ(tile.layers[TileLayer::SubFloor].tileSetID, 932);
    // This set has no path named water, so it draws plain floor and clears the tile's path. It has
    // to come after the forest check, which needs that path.
    ExpectTiles("HomeTileSet", grid, {{1, 1, 194, 208}});
    EXPECT_FALSE(tile.IsPath());
}

TEST(TileSets, TheMinimapOutlinesPits) {
    // The large pit's top and bottom edges differ by 32: 524 and 556 at the left corner, 522 and
    // 554 along the middle.
    ExpectTiles("MinimapTileSet", GridOf(hall),
                {{5, 1, 524},
                 {5, 2, 522},
                 {5, 4, 525},
                 {6, 1, 458},
                 {6, 2, 578},
                 {6, 4, 459},
                 {9, 1, 556},
                 {9, 2, 554},
                 {2, 1, 2},
                 {1, 1, 1024}});
}

// A bare map keeps what is stored, counts only floor below a wall face and knows no wall transitions.
TEST(TileSets, ABareMapKeepsStoredIdsAndReadsOnlyFloorUnderAWall) {
    const TileGrid grid = GridOf(hall);
    // The same cells under another type; the type of the argument decides which rules apply.
    const TileMap& map = grid;
    const auto castle = TileSet::WithoutAtlas("CastleBaseTileSet");
    const auto inRange = [](int id, int first, int last) { return id >= first && id <= last; };

    EXPECT_TRUE(inRange(castle->TerrainTypeToTileSetID(Terrain::Wall, 2, 6, grid), 66, 75));
    // What lies below (2, 6) is pit and not floor, so the bare map takes this cell for the top of
    // a wall and not for its face.
    EXPECT_TRUE(inRange(castle->TerrainTypeToTileSetID(Terrain::Wall, 2, 6, map), 34, 39));
    EXPECT_TRUE(inRange(castle->TerrainTypeToTileSetID(Terrain::Wall, 2, 1, map), 98, 107));
    EXPECT_TRUE(inRange(castle->TerrainTypeToTileSetID(Terrain::Pit, 3, 6, grid), 66, 71));
    EXPECT_TRUE(inRange(castle->TerrainTypeToTileSetID(Terrain::Pit, 3, 6, map), 545, 549));
    EXPECT_TRUE(inRange(castle->TerrainTypeToTileSetID(Terrain::Pit, 7, 6, map), 577, 581));
    EXPECT_TRUE(inRange(castle->TerrainTypeToTileSetID(Terrain::Pit, 9, 2, map), 609, 609));
    EXPECT_EQ(castle->TerrainTypeToTileSetID(Terrain::Floor, 3, 0, map), 130);

    const auto minimap = TileSet::WithoutAtlas("MinimapTileSet");
    Tile& floor = *grid(10, 4);
    floor.layers[TileLayer::Floor].tileSetID = 7;
    // The bare map goes first, because the call with the grid replaces the stored 7.
    minimap->GetTilePositionInGrid(floor, TileLayer::Floor, 10, 4, map, true);
    EXPECT_EQ(floor.layers[TileLayer::Floor].tileSetID, 7);
    minimap->GetTilePositionInGrid(floor, TileLayer::Floor, 10, 4, grid, true);
    EXPECT_EQ(floor.layers[TileLayer::Floor].tileSetID, MinimapTileSet::floorTile);
}

TEST(TileSets, PrisonWallsOnABareMapContinueTheCellsBesideThem) {
    const TileGrid grid = GridOf({"===", "===", "===", "..."});
    const TileMap& map = grid;
    const auto prison = TileSet::WithoutAtlas("PrisonTileSet");
    grid(3, 0)->layers[TileLayer::Floor].tileSetID = 133;
    // The wall continues upwards from the floor stored below it: 133 - 32 = 101. Column 1 has
    // nothing stored there, so any face tile will do.
    EXPECT_EQ(prison->TerrainTypeToTileSetID(Terrain::Wall, 2, 0, map), 101);
    const int plain = prison->TerrainTypeToTileSetID(Terrain::Wall, 2, 1, map);
    EXPECT_TRUE(plain >= 98 && plain <= 107) << plain;

    grid(0, 1)->overlay = Tile::OverlayType::BottomRightWall;
    const int underEnd = prison->TerrainTypeToTileSetID(Terrain::Wall, 1, 1, map);
    EXPECT_TRUE(underEnd >= 66 && underEnd <= 75) << underEnd;

    grid(1, 2)->layers[TileLayer::Wall].tileSetID = 36;
    // The overlay continues the wall below it in the same way, 36 - 32 = 4. From 70 that would
    // give 38, which is no top tile, so one of 2 to 7 is chosen instead.
    EXPECT_EQ(prison->OverlayTypeToTileSetID(Tile::OverlayType::TopWall, 0, 2, map), 4);
    grid(1, 2)->layers[TileLayer::Wall].tileSetID = 70;
    const int top = prison->OverlayTypeToTileSetID(Tile::OverlayType::TopWall, 0, 2, map);
    EXPECT_TRUE(top >= 2 && top <= 7) << top;
}

using TileAtlases = GameTest;

TEST_F(TileAtlases, EveryTileOfARoomShowsAPaintedCell) {
    const TileGrid grid = GridOf(hall);
    for (const char* name : {"CastleBaseTileSet", "FireTileSet", "HomeTileSet", "MuseumTileSet", "PlazaTileSet",
                             "PrisonTileSet", "CastleTileSet"}) {
        const TileSet& tileSet = *TileSet::GetTileSet(name);
        const bool hasPits = !tileSet.pitTiles.Has(tileSet.blackTile);
        grid.ForEachTile([&](Tile& tile, int row, int col) {
            // A set whose pit tiles include its black tile is taken to have no pits, so pit cells
            // and the floor cells that would draw a pit's rim are passed over.
            if (!hasPits && (tile.IsPit() || tileSet.PitFloorToTileSetID(row, col, grid) != -1)) return;
            const TileLayer layer = tile.IsWall() ? TileLayer::Wall : tile.IsPit() ? TileLayer::Pit : TileLayer::Floor;
            const Vec2 uv =
                tileSet.GetUVFromTilePosition(tileSet.GetTilePositionInGrid(tile, layer, row, col, grid)).Center();
            // Texture v runs up while pixel rows run down, hence 1 - uv.y: on 512 pixels, (0.25,
            // 0.75) is pixel (128, 128). The middle of the cell keeps the sample away from its
            // neighbours.
            const IntVec2 pixel = IntVec2::Floor(Vec2(uv.x, 1 - uv.y) * 512);
            EXPECT_EQ(tileSet.material->texture->GetPixel(pixel.x, pixel.y).a, 1) << name << " " << row << ", " << col;
        });
    }
}

}  // namespace
