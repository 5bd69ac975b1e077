// The pieces of the Air and Lightning floors: the columns on the dark beyond their southern caps, what stands against
// their walls and keeps the rest off, and the grates of their hallways.

#include "core/grid_types.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/decoration.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/scene_object.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/map_fixture.h"
#include "level/room/room_stub.h"
#include "support/game_fixture.h"

namespace {

using enum TileLayer;

bool TryAt(const std::string& name, const DecoSite& site) {
    const auto deco = DecorationCatalogue::Make(name);
    const bool fits = deco->CanPlace(site);
    if (fits) deco->Place(site);
    return fits;
}

class OpenAirDecorations : public GameTest {
protected:
    void TearDown() override {
        Decoration::ClearGlobalPositions();
        GameTest::TearDown();
    }

    // A northern wall whose cap is row 4 and whose face is rows 5 to 7, over open floor.
    static TileGrid Hall(int cols) {
        TileGrid grid = GridOf(std::vector<std::string>(16, std::string(cols, '.')));
        grid.ForEachTile([](Tile& tile, int row, int) {
            if (row < 8) tile.terrain = row < 5 ? Tile::TerrainType::Impassable : Tile::TerrainType::Wall;
            if (row < 5) tile.overlay = row < 4 ? Tile::OverlayType::Complete : Tile::OverlayType::TopWall;
        });
        return grid;
    }
};

// Below a southern cap's edge lie five cells of dark. Each length of column lays its ids from the top down, the
// shorter after the longer, so the finished column holds at each depth an id of the length that ends there; the cap
// keeps its own tile, and nothing is marked.
TEST_F(OpenAirDecorations, TheColumnsBeyondASouthernCapLayEachDepthFromTheirOwnLength) {
    const struct {
        const char* family;
        const char* tileSet;
    } themes[] = {{"Air", "AirTileSet"}, {"Lightning", "LightningTileSet"}};
    // The ids that each depth may show, in the three variants.
    const std::vector<std::vector<int>> depths = {
        {35, 36, 37}, {67, 68, 69}, {69, 70, 66}, {546, 547, 548}, {578, 579, 580}};
    for (const auto& [family, tileSet] : themes) {
        TileGrid grid = GridOf(std::vector<std::string>(7, "..."));
        grid(0, 1)->overlay = Tile::OverlayType::BottomWall;
        grid(0, 1)->layers[Overlay].tileSetID = 7;
        for (int row = 1; row < 7; ++row) grid(row, 1)->overlay = Tile::OverlayType::Complete;
        for (const char* length : {"Full", "4", "3", "2", "1"})
            EXPECT_TRUE(TryAt(Format("{}MidWallDeco{}", family, length), {grid, {0, 1}})) << family << length;
        EXPECT_FALSE(TryAt(Format("{}LeftWallDeco1", family), {grid, {0, 1}})) << family;

        EXPECT_EQ(grid(0, 1)->layers[Overlay].tileSetID, 7) << family;
        for (int depth = 1; depth <= 5; ++depth) {
            const TileLayerData& cell = grid(depth, 1)->layers[Overlay];
            EXPECT_TRUE(std::ranges::count(depths[depth - 1], cell.tileSetID) == 1) << family << " at depth " << depth;
            EXPECT_EQ(cell.TileSetName(), tileSet) << family;
            EXPECT_FALSE(cell.hasDoodad) << family;
        }
        EXPECT_EQ(grid(6, 1)->layers[Overlay].tileSetID, 0) << family;
    }
}

// A suit of armour takes all three layers of its six wall cells and its two floor cells, so that another suit, a
// torch, a drum or a crate on any of them fails, while they still fit further along; a torch in turn keeps a window
// off its cells.
TEST_F(OpenAirDecorations, WhatStandsAgainstTheFoundrysWallsKeepsTheOthersOffItsCells) {
    const TileGrid grid = Hall(40);
    ASSERT_TRUE(TryAt("ArmorKnightSpearDeco", {grid, {5, 10}}));
    for (int col = 10; col < 12; ++col) {
        for (int row = 5; row < 8; ++row) {
            for (const TileLayer layer : {WallDoodad, WallDoodad2, WallDoodad3})
                EXPECT_TRUE(grid(row, col)->layers[layer].hasDoodad) << row << ", " << col;
        }
        for (const TileLayer layer : {FloorDoodad, FloorDoodad2, FloorDoodad3})
            EXPECT_TRUE(grid(8, col)->layers[layer].hasDoodad) << col;
        EXPECT_FALSE(grid(9, col)->layers[FloorDoodad].hasDoodad);
    }
    const struct {
        const char* deco;
        IntVec2 onTheArmour, furtherOn;
    } others[] = {{"ArmorKnightSpearDeco", {5, 11}, {5, 20}},
                  {"LightningWallTorchDeco", {5, 10}, {5, 26}},
                  {"MetalBarrelDeco", {7, 9}, {7, 30}},
                  {"MetalCrateDeco", {7, 11}, {7, 36}}};
    for (const auto& [deco, onTheArmour, furtherOn] : others) {
        EXPECT_FALSE(TryAt(deco, {grid, onTheArmour})) << deco;
        EXPECT_TRUE(TryAt(deco, {grid, furtherOn})) << deco;
    }
    for (const TileLayer layer : {WallDoodad, WallDoodad2, WallDoodad3})
        EXPECT_TRUE(grid(6, 26)->layers[layer].hasDoodad);
    EXPECT_FALSE(TryAt("LightningWindowDeco", {grid, {5, 25}}));
    EXPECT_TRUE(TryAt("LightningWindowDeco", {grid, {5, 14}}));
}

// In a hallway, the terraces' grate is a strip of tiles and the foundry's an object; both leave the floor below empty.
TEST_F(OpenAirDecorations, AHallwayGrateEmptiesTheFloorUnderIt) {
    const auto hallway = std::make_shared<RoomStub>();
    hallway->type = RoomType::Hallway;
    const struct {
        const char* deco;
        bool spawns;
    } grates[] = {{"AirFloorHallwayGrateDeco", false}, {"LightningFloorGrateHorDeco", true}};
    for (const auto& [deco, spawns] : grates) {
        TileGrid grid = GridOf(std::vector<std::string>(6, std::string(9, '.')));
        grid.ForEachTile([&](Tile& tile, int, int) { tile.roomStub = hallway; });
        const Ref<SceneObject> parent = SceneObject::Create("Hallway");
        ASSERT_TRUE(TryAt(deco, {grid, {2, 2}, parent.Get()})) << deco;
        for (int row = 2; row < 4; ++row) {
            for (int col = 2; col < 7; ++col) {
                EXPECT_EQ(grid(row, col)->layers[Floor].tileSetID, 1024) << deco << " at " << row << ", " << col;
                EXPECT_TRUE(grid(row, col)->layers[FloorDoodad].hasDoodad) << deco;
            }
        }
        EXPECT_EQ(grid(1, 2)->layers[Floor].tileSetID, 0) << deco;
        EXPECT_EQ(parent->ChildCount(), spawns ? 1 : 0) << deco;
        if (!spawns) EXPECT_EQ(grid(2, 2)->layers[FloorDoodad].tileSetID, 813) << deco;
    }
}

}  // namespace
