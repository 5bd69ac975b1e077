/*
 * Checks that a map text becomes a grid and doorway flags, a record file becomes stubs, and a
 * named room becomes a placed copy with its own grid. Most tests put a text under an asset name
 * and then load it, with any expected report announced before the load. The last one needs a
 * running scene and sets the shared network role, which it puts back at the end.
 */
#include "level/room/room.h"
#include "core/device_role.h"
#include "core/directions.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/map_fixture.h"
#include "level/room/room_stub.h"
#include "net/battle_server_manager.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// Tile numbers count on from each set's firstgid, so 209, 211 and 212 are tiles 8, 10 and 11 of
// the marker set: floor, wall and pit. The 9 falls in the castle set and 0 in none, and both leave
// the cell empty.
const std::string goodMap = R"(<map>
 <tileset firstgid="1" source="anywhere/CastleBaseTileSet.tsx"/>
 <tileset firstgid="201" source="MetaDataTileSet.tsx"/>
 <layer name="Terrain" width="3" height="2"><data>209,212,9,
0,211,209</data></layer>
 <layer name="Connections" width="3" height="2"><data>201,0,0,0,0,207</data></layer>
</map>)";

TEST(RoomMaps, OnlyMarkerTilesCountAndTheyGiveTerrainAndDoorways) {
    Assets::Provide("Test.xml", goodMap);
    const Ref<Room> room = MakeObjectWith<Room>();
    room->LoadTMXFile("Test");
    ASSERT_TRUE(room->tileGrid);
    EXPECT_EQ(PictureOf(*room->tileGrid), std::vector<std::string>({".~ ", " #."}));
    EXPECT_EQ(room->optionalConnections, MapDirections::North);
    EXPECT_EQ(room->requiredConnections, MapDirections::East);
}

TEST(RoomMaps, AMalformedMapIsReportedAndChangesNothing) {
    // The 2 by 3 Connections layer still holds six numbers, so only its shape is wrong.
    const struct {
        const char *from, *to, *report;
    } faults[] = {
        {"</map>", "", "mismatch"},
        {"Terrain", "Background", "Connections layer not found"},
        {"\"MetaDataTileSet.tsx", "\"CastleBaseTileSet.tsx", "MetaDataTileSet not found"},
        {"anywhere/CastleBaseTileSet", "MetaDataTileSet", "Only 1 TileSet found"},
        {"source=\"anywhere/CastleBaseTileSet.tsx\"", "name=\"Moon\"", "no tile set \"Moon\""},
        {"212", "x", "no whole number"},
        {"height=\"2\"", "height=\"2000000000\"", "fewer tiles"},
        {"Connections\" width=\"3\" height=\"2\"", "Connections\" width=\"2\" height=\"3\"", "differ in size"}};
    const Ref<Room> room = Room::Load("StartRoom");
    // Holding the old grid keeps its address from being used again, so an equal pointer means that
    // the same grid stayed.
    const std::shared_ptr<TileGrid> before = room->tileGrid;
    for (const auto& [from, to, report] : faults) {
        ExpectError(report);
        Assets::Provide("Test.xml", Replace(goodMap, from, to));
        room->LoadTMXFile("Test");
        EXPECT_EQ(room->tileGrid, before) << report;
    }
}

TEST(RoomDatabase, AMalformedRecordIsReportedAndTheRestAreRead) {
    ExpectError("malformed room record");
    // Each record ends at !=-=!, and only A and C are kept: the second does not parse, 99 is not
    // accepted as a type, and Unfinished has no mark after it.
    Assets::Provide("Data/Rooms/RoomDB.json", R"({"name": "A", "type": 10, "optionalConnections": 12}!=-=! {oops!=-=!
        {"name": "B", "type": 99}!=-=!{"name": "C"}!=-=!{"name": "Unfinished"})");
    const std::vector<RoomStub::Ptr> stubs = RoomStub::LoadAll();
    ASSERT_EQ(stubs.size(), 2u);
    EXPECT_EQ(stubs[0]->type, RoomType::Hallway);
    EXPECT_EQ(stubs[0]->AllowedConnections(), MapDirections::North | MapDirections::South);
    EXPECT_EQ(stubs[1]->name, "C");
}

TEST(Rooms, EachCopyHasAGridOfItsOwnAndFindsItsOriginInASection) {
    const Ref<Room> source = Room::Load("StartRoom", false), room = Room::Load("StartRoom", true, nullptr, Vec2(3, -5));
    ASSERT_FALSE(room->allConnections.empty());
    room->allConnections[0]->connection = Tile::ConnectionType::None;
    EXPECT_NE(source->allConnections[0]->connection, Tile::ConnectionType::None);
    // The room is centred in a section 8 rows and 4 columns larger, so 4 rows lie above it and 2
    // columns to its left. Rows run down while y runs up: (3 - 2, -5 + 4).
    EXPECT_EQ(room->GetWorldOrigin(TileGrid(room->Height() + 8, room->Width() + 4)), Vec2(1, -1));
}

class StandaloneRooms : public GameTest {};

// On two devices a boss's arena is dressed alike on both, whatever each device drew before it: its paths, the kinds of
// its tiles and which way they face.
TEST_F(StandaloneRooms, OnTwoDevicesAnArenaIsDressedAlikeWhateverEachDrewBefore) {
    EnterScene();
    BattleServerManager::State = NETWORKSTATE::HOST;
    std::vector<std::vector<std::string>> dressings;
    for (const uint64_t seed : {1, 2}) {
        // Different seeds stand for different histories, while name and place stay the same for
        // both arenas.
        Random::Seed(seed);
        const Ref<Room> arena = Room::Load("EarthArena", true, nullptr, Vec2(200, 200));
        ASSERT_TRUE(arena && arena->tileGrid);
        std::vector<std::string>& cells = dressings.emplace_back();
        arena->tileGrid->ForEachTile([&](const Tile& tile, int row, int col) {
            std::string cell = Format("{},{} {} {}", row, col, static_cast<int>(tile.path), tile.PathTileSetID());
            for (const TileLayer layer : {TileLayer::Floor, TileLayer::FloorDoodad, TileLayer::FloorDoodad2}) {
                const TileLayerData& drawn = tile.layers[layer];
                cell += Format(" {}{}{}", drawn.tileSetID, drawn.flipX ? "x" : "", drawn.flipY ? "y" : "");
            }
            cells.push_back(cell);
        });
        // The first arena must be gone before the second is loaded at the same place.
        arena->Object().DestroyNow();
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_EQ(dressings[0], dressings[1]);
}

}  // namespace
