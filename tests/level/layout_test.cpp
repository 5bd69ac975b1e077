/*
 * Runs floor generation to completion and compares the result as text pictures, room names and
 * shared random values. One process plays both sides of a network game: a floor is generated as
 * host, its record is taken as JSON, the role switches to client, and a second generation has to
 * rebuild the same floor from that text. The role, the mode flags and the generator's progress are
 * all static, so the order of these steps matters and the fixture resets the run's flags around
 * each test. The tests outside the fixture call the grid helpers directly on small grids drawn
 * with characters.
 */
#include <set>
#include <span>
#include <vector>

#include "core/device_role.h"
#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "level/builders/overlay_generator.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_generator.h"
#include "level/layout/layout_grids.h"
#include "level/level.h"
#include "level/map_fixture.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "support/engine_fixture.h"

namespace {

class Layouts : public testing::Test {
protected:
    // Each test is a run of its own on one device, as a new game begins one: the rooms that a run has used, its pits,
    // its boss rush and the device's role are the last run's until then.
    void SetUp() override { BeginARun(); }
    // Resetting here as well keeps a test's role and flags from reaching tests that don't use this
    // fixture.
    void TearDown() override { BeginARun(); }
    static void BeginARun() {
        BattleServerManager::State = NETWORKSTATE::NONE;
        Level::isBossRushMode = Level::removeAllPits = false;
        Level::resetUsedRooms = true;
    }

    // Can be called several times in one test. Each call replaces the grid, so a picture of the
    // previous floor has to be taken before the next call.
    void Start() {
        if (Level::levelContainer) Level::levelContainer->DestroyNow();
        Level::levelContainer = SceneObject::Create("LevelContainer");
        grid = std::make_shared<TileGrid>(512, 512);
        LayoutGenerator::StartGenerator(*owner, grid);
    }
    [[nodiscard]] static bool Finishes(float seconds = 60) {
        return RunUntil([] { return !LayoutGenerator::isGenerating; }, seconds);
    }
    // Lays out a floor as the host, and becomes its guest. Gives the record's text.
    std::string HostAFloor() {
        // The role has to be set before Start, as the generation that follows runs under it.
        BattleServerManager::State = NETWORKSTATE::HOST;
        Start();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(Finishes());
        MakeObjectWith<BattleServerManager>()->ClientObject = guest = MakeObjectWith<TransportObject>();
        BattleServerManager::State = NETWORKSTATE::CLIENT;
        // Host and guest share this static, so it is emptied as it is read; the guest's run then
        // has only the text handed to it.
        return std::exchange(LayoutGenerator::layoutGeneratorTemp, {}).ToJson();
    }

    Ref<Component> owner = MakeObjectWith<Component>();
    Ref<TransportObject> guest;
    std::shared_ptr<TileGrid> grid;
};

TEST_F(Layouts, TheGuestBuildsTheHostsFloorEvenAfterAnAbortedAttempt) {
    const std::string record = HostAFloor();
    const std::vector<std::string> hostsFloor = PictureOf(*grid);
    Start();
    EXPECT_FALSE(Finishes(2));
    guest->layoutGeneratorTempStr = record;
    // A room a frame, so that the replay is cut off half way.
    const int usual = std::exchange(LayoutGenerator::placementsPerFrame, 1);
    RunFrames(8);
    // A forced quit does not count as finishing: isGenerating has to stay set, so the wait below
    // runs out.
    LayoutGenerator::forceQuitGenerate = true;
    EXPECT_FALSE(Finishes(2));
    // BeginARun doesn't restore this static, so the test does. The checks since the change are
    // non-fatal, so this line is reached even if one fails.
    LayoutGenerator::placementsPerFrame = usual;

    // The record isn't handed over again, so the aborted attempt must have left it usable, and
    // Start must get past the forced quit.
    Start();
    ASSERT_TRUE(Finishes());
    EXPECT_TRUE(PictureOf(*grid) == hostsFloor);
    const Data values = (*Data::Parse(record))["randomValue"];
    // The ten values repeat once used up: roll 23 has to give values[3] again.
    for (int roll = 0; roll < 25; ++roll)
        EXPECT_EQ(LayoutGenerator::NextSharedRandomValue(), values[roll % 10].Float());

    Start();
    EXPECT_FALSE(Finishes(5)) << "the next floor must wait for its own record";
}

TEST_F(Layouts, TheGuestRefusesARecordThatIsMalformedOrNamesAnUnknownRoom) {
    const std::string record = HostAFloor();
    ExpectError("floor layout is malformed");
    Start();
    // Three kinds of damage: text that has lost its opening characters, a room name that isn't a
    // known room, and a coordinate at the largest int, where adding any positive offset would
    // overflow.
    for (const std::string& bad : {record.substr(10), Replace(record, "ExitRoom", "../Player/Player"),
                                   Replace(record, "\"x\":256", "\"x\":2147483647")}) {
        // All three go to the same generation, so each refusal has to leave it able to turn down
        // the next.
        guest->layoutGeneratorTempStr = bad;
        RunFrames(3);
        EXPECT_FALSE(LayoutGenerator::ifReceive);
    }
    // Nothing may be laid before a record is refused, not even the rooms that come ahead of the
    // bad entry.
    EXPECT_EQ(grid->ValidTileCount(), 0);
}

// A boss rush's floor is the host's as any other is: the guest lays it from the record and rolls the same values.
TEST_F(Layouts, TheGuestTakesTheHostsBossRushFloorWithAStoreOnEachSideOfTheExit) {
    Level::isBossRushMode = true;
    const std::string record = HostAFloor();
    const std::vector<std::string> hostsFloor = PictureOf(*grid);
    // Copies the names out, so the host's list outlives the guest's Start.
    const auto roomsOfTheFloor = [] {
        std::vector<std::string> rooms;
        for (const PlacedRoom& placed : Level::GridRoomTupleList()) rooms.push_back(placed.room->name);
        return rooms;
    };
    const std::vector<std::string> hostsRooms = roomsOfTheFloor();
    // Fatal, since the lines below index up to 4. The room at index 2 isn't named here, but the
    // comparison with the guest's list covers it.
    ASSERT_EQ(hostsRooms.size(), 5u);
    EXPECT_EQ(hostsRooms[0], "ExitRoom");
    EXPECT_EQ(hostsRooms[1], "ItemStore");
    EXPECT_EQ(hostsRooms[3], "SkillStore");
    EXPECT_EQ(hostsRooms[4], "CursedStore");

    Start();
    EXPECT_FALSE(Finishes(2)) << "the guest must wait for the host's record";
    guest->layoutGeneratorTempStr = record;
    ASSERT_TRUE(Finishes());
    EXPECT_TRUE(PictureOf(*grid) == hostsFloor);
    EXPECT_EQ(roomsOfTheFloor(), hostsRooms);
    EXPECT_EQ(Level::startPosition, Vec2(268, -273));
    const Data values = (*Data::Parse(record))["randomValue"];
    for (int roll = 0; roll < 10; ++roll) EXPECT_EQ(LayoutGenerator::NextSharedRandomValue(), values[roll].Float());
}

TEST_F(Layouts, AGridWithNoDoorwayOnTheFacingSideIsNotPlaced) {
    Start();
    ASSERT_TRUE(Finishes());
    RoomStub eastWest(RoomType::Hallway);
    eastWest.name = "ge_EW_stHoriHall";
    const auto stub = std::make_shared<const RoomStub>(eastWest);
    ExpectError("doesn't have connections");
    // The two calls differ only in direction, so the refusal comes from the doorways and not from
    // the spot, and it must leave the spot free for the second call.
    EXPECT_FALSE(LayoutGenerator::PlaceHallway({MapDirections::North, {20, 20}}, stub));
    EXPECT_TRUE(LayoutGenerator::PlaceHallway({MapDirections::East, {20, 20}}, stub));
}

TEST_F(Layouts, ARunUsesEachNormalRoomOnceAndMayDoWithoutPits) {
    Level::removeAllPits = true;
    // Declared outside the loop, so a room repeated on a later floor is caught too.
    std::set<std::string> used;
    for (int floor = 0; floor < 3; ++floor) {
        Start();
        ASSERT_TRUE(Finishes());
        for (const PlacedRoom& placed : Level::GridRoomTupleList()) {
            const Room& room = *placed.room;
            const bool isOnceOnly =
                room.type == RoomType::Standard || (room.type == RoomType::Misc && room.name != "CursedStore");
            // insert gives false for a name already in the set. Rooms that may repeat
            // short-circuit and are never inserted.
            EXPECT_TRUE(!isOnceOnly || used.insert(room.name).second) << room.name;
        }
        EXPECT_FALSE(Contains(Join(PictureOf(*grid), ""), "~"));
    }
}

TEST(LayoutGrids, ARoomGetsABorderWithOpenDoorwaysAndAnAnchorEveryFourCells) {
    const TileGrid room = GridOf({" ^^^^^", "<....."});
    WorkingGrid grid = LayoutGeneratorHelper::GetAdjustedTileGrid(room, nullptr, true);
    LayoutGeneratorHelper::PaveConnectionPaths(grid, MapDirections::North);
    const std::vector<std::string> picture = PictureOf(LayoutGeneratorHelper::TilesOf(grid));
    // The 2 by 6 room gains four rows above and below and two columns on either side, so its cell
    // (0, 1) lands at (4, 3).
    ASSERT_EQ(picture.size(), 10u);
    EXPECT_EQ(picture[0], "###     ##");
    EXPECT_EQ(picture[4], "###.....##");
    EXPECT_EQ(picture[5], "  ......##");
    // Row first, then column: the north doorway spans columns 3 to 7 of row 4, with an anchor at
    // each end, four cells apart.
    EXPECT_EQ(grid.anchors, std::vector<IntVec2>({{4, 3}, {4, 7}}));
    EXPECT_EQ(grid.foundConnDict.size(), 1u);
}

// Floor laid as far out as a placement may go, on each side of the floor, is walled in by the overlay all round:
// before, one within the last 8 columns or rows opened onto cells that the overlay never reaches.
TEST(LayoutGrids, AGridPlacedAtTheFloorsEdgeIsClosedInByTheOverlay) {
    const TileGrid hallway = GridOf({"....", "....", "....", "...."});
    const WorkingGrid grid = LayoutGeneratorHelper::GetAdjustedTileGrid(hallway, nullptr, false);
    TileGrid floor(512, 512);
    const auto fits = [&](IntVec2 offset) {
        return LayoutGeneratorHelper::CanPlaceGrid(grid, floor, offset) == LayoutGeneratorHelper::Fit::Free;
    };
    std::vector<IntVec2> farthest;
    // One pass slides along row 200 and the other along column 200. For along (0, 1), across is
    // (1, 0) and the offsets run from (200, 0) to (200, 511). The floor is still empty, so no
    // other room can block an offset.
    for (const IntVec2 along : {IntVec2(0, 1), IntVec2(1, 0)}) {
        const IntVec2 across = IntVec2(1, 1) - along, middle = across * 200;
        std::vector<IntVec2> places;
        for (int step = 0; step < 512; ++step) {
            if (fits(middle + along * step)) places.push_back(middle + along * step);
        }
        // front and back on an empty vector are undefined, so the test stops here if nothing fits.
        ASSERT_FALSE(places.empty());
        farthest.push_back(places.front());
        farthest.push_back(places.back());
    }
    for (const IntVec2 offset : farthest)
        LayoutGeneratorHelper::CopyOntoFloor(LayoutGeneratorHelper::TilesOf(grid), floor, offset);
    OverlayGenerator::GenerateOverlay(floor);

    floor.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!tile.IsFloor()) return;
        for (const NeighbourStep& step : std::span(neighbourSteps).first(4)) {
            // Find can give null, which counts as a failure just as a neighbour with neither
            // visible terrain nor overlay does.
            const Tile* next = floor.Find(row + step.offset.x, col + step.offset.y);
            EXPECT_TRUE(next && (next->IsVisibleTerrain() || next->overlay != Tile::OverlayType::None))
                << "floor at " << row << ", " << col << " opens onto nothing";
        }
    });
}

}  // namespace
