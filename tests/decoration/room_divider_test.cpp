// The divider strips across the mouth of a hallway, on each side that a room may lie on.

#include "core/grid_types.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/decoration.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/map_fixture.h"
#include "level/room/room_stub.h"
#include "support/game_fixture.h"

namespace {

using enum TileLayer;

class RoomDividers : public GameTest {
protected:
    void TearDown() override {
        Decoration::ClearGlobalPositions();
        GameTest::TearDown();
    }

    // A floor of twelve by twelve: a room where `inRoom` says, hallway elsewhere, and the connection on the cells of
    // the strip.
    static TileGrid Floor(const std::function<bool(int, int)>& inRoom, const std::vector<IntVec2>& strip,
                          Tile::ConnectionType connection) {
        TileGrid grid = GridOf(std::vector<std::string>(12, std::string(12, '.')));
        const auto room = std::make_shared<RoomStub>(RoomType::Standard);
        const auto hallway = std::make_shared<RoomStub>(RoomType::Hallway);
        grid.ForEachTile([&](Tile& tile, int row, int col) { tile.roomStub = inRoom(row, col) ? room : hallway; });
        for (const IntVec2 cell : strip) grid(cell.x, cell.y)->connection = connection;
        return grid;
    }
    static std::vector<IntVec2> Row(int row, int firstCol) {
        return {{row, firstCol}, {row, firstCol + 1}, {row, firstCol + 2}, {row, firstCol + 3}};
    }
    static std::vector<IntVec2> Col(int firstRow, int col) {
        return {{firstRow, col}, {firstRow + 1, col}, {firstRow + 2, col}, {firstRow + 3, col}};
    }
};

// Each side lays its own four ids along the connection, into the floor layer, and marks them; the cells beyond the
// strip keep theirs.
TEST_F(RoomDividers, EachSideLaysItsStripAlongTheConnectionIntoTheRoom) {
    using Connection = Tile::ConnectionType;
    const struct {
        const char* deco;
        std::function<bool(int, int)> inRoom;
        std::vector<IntVec2> strip;
        Connection connection;
        std::vector<int> ids;
    } sides[] = {
        {"RoomDivNorthDecoration",
         [](int row, int) { return row < 4; },
         Row(4, 4),
         Connection::TopRequired,
         {323, 324, 325, 326}},
        {"RoomDivSouthDecoration",
         [](int row, int) { return row > 7; },
         Row(7, 4),
         Connection::BottomOptional,
         {291, 292, 293, 294}},
        {"RoomDivWestDecoration",
         [](int, int col) { return col < 4; },
         Col(4, 4),
         Connection::LeftRequired,
         {232, 264, 296, 328}},
        {"RoomDivEastDecoration",
         [](int, int col) { return col > 7; },
         Col(4, 7),
         Connection::RightOptional,
         {233, 265, 297, 329}},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.deco);
        TileGrid grid = Floor(side.inRoom, side.strip, side.connection);
        const auto deco = DecorationCatalogue::Make(side.deco);
        EXPECT_EQ(deco->priority, 10);
        const IntVec2 origin = side.strip.front();
        ASSERT_TRUE(deco->CanPlace({grid, origin}));
        deco->Place({grid, origin});
        for (size_t i = 0; i < side.strip.size(); ++i) {
            const Tile& tile = *grid(side.strip[i].x, side.strip[i].y);
            EXPECT_EQ(tile.layers[TileLayer::Floor].tileSetID, side.ids[i]) << i;
            EXPECT_TRUE(tile.layers[TileLayer::Floor].hasDoodad) << i;
        }
        EXPECT_EQ(grid(6, 6)->layers[TileLayer::Floor].tileSetID, 0) << "the middle of the hallway is left alone";
    }
}

// A strip that would run past the end of the connection, one that would face another hallway, one with a pit within
// four cells on the room's side, and one of the wrong side's connection are not laid.
TEST_F(RoomDividers, NoStripPastTheConnectionTowardsAHallwayANearbyPitOrTheWrongSide) {
    using Connection = Tile::ConnectionType;
    const auto north = [](int row, int) { return row < 4; };
    const auto deco = DecorationCatalogue::Make("RoomDivNorthDecoration");
    const struct {
        const char* why;
        std::function<void(TileGrid&)> change;
        Connection connection = Connection::TopOptional;
    } cases[] = {
        {"past the connection", [](TileGrid& grid) { grid(4, 7)->connection = Connection::None; }},
        {"towards a hallway",
         [](TileGrid& grid) {
             const auto hallway = std::make_shared<RoomStub>(RoomType::Hallway);
             grid(3, 5)->roomStub = hallway;
         }},
        {"a pit three cells in", [](TileGrid& grid) { grid(1, 6)->terrain = Tile::TerrainType::Pit; }},
        {"a path on the strip", [](TileGrid& grid) { grid(4, 4)->path = Tile::FloorType::Center; }},
        {"the southern connection", [](TileGrid&) {}, Connection::BottomRequired},
    };
    for (const auto& [why, change, connection] : cases) {
        TileGrid grid = Floor(north, Row(4, 4), connection);
        change(grid);
        EXPECT_FALSE(deco->CanPlace({grid, {4, 4}})) << why;
    }
    TileGrid clear = Floor([](int row, int) { return row < 5; }, Row(5, 4), Connection::TopOptional);
    clear(0, 6)->terrain = Tile::TerrainType::Pit;
    EXPECT_TRUE(deco->CanPlace({clear, {5, 4}})) << "a pit five cells in is beyond the ray";
}

}  // namespace
