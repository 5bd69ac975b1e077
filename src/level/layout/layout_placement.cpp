// Putting one room or hallway on the floor.

#include "core/directions.h"
#include "core/grid_types.h"
#include "core/util/collections.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_generator.h"
#include "level/layout/layout_grids.h"
#include "level/layout/layout_record.h"
#include "level/level.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"
#include "net/battle_server_manager.h"

namespace {

using Helper = LayoutGeneratorHelper;

// Each side that is opened lowers the chance of one more by this share.
constexpr float connectionSpawnChanceDecrement = 0.25f;

// The guest has no store phase: the first of these tells it that the host's has begun.
constexpr std::string_view storePhaseRooms[] = {"ItemStore", "SkillStore", "TailorRoom", "CursedStore",
                                                "ExitRoom",  "PinataRoom", "NurseRoom"};

// In two-device play the connection decides, so that no draw is needed.
template <class T>
const T& ChooseAt(IntVec2 position, const std::vector<T>& choices) {
    // `choices` must not be empty. In two-device play, position (7, 12) with five choices gives 19
    // % 5 = 4, the last one; a negative sum wraps to a large unsigned number, so the index stays
    // in range.
    if (!BattleServerManager::IsNetworked()) return Random::Of(Purpose::Layout).Pick(choices);
    return choices[static_cast<size_t>(position.x + position.y) % choices.size()];
}

// The one or two sides whose doorways the architect will try first.
MapDirections DrawSidesToOpen(MapDirections facing) {
    std::vector<MapDirections> sides = LayoutGenerator::GetMapDirectionsList();
    std::erase(sides, facing);
    MapDirections opened = MapDirections::None;
    float chance = 1;
    // The count of tries is held against a list that shrinks with each pick. With three sides
    // left, the first try opens one, since the chance is 1; the second opens another if its roll
    // is at most 0.75. By then at most two sides remain and `tries` is 2, so the loop ends.
    for (size_t tries = 0; tries < sides.size(); ++tries) {
        if (Random::Of(Purpose::Layout).Value() > chance) continue;
        chance *= 1 - connectionSpawnChanceDecrement;
        const MapDirections side = Random::Of(Purpose::Layout).Pick(sides);
        opened |= side;
        std::erase(sides, side);
    }
    return opened;
}

template <class T>
bool TakeFirst(std::deque<T>& values, T& taken) {
    if (values.empty()) return false;
    taken = values.front();
    values.pop_front();
    return true;
}

// The guest builds no floor of its own: it lays the host's rooms where the host's record puts them.
bool IsReplaying() { return BattleServerManager::IsClient(); }

// The host of a boss rush has no store phase: its rooms open their doorways as they come.
bool EntersStorePhase(const RoomStub& stub) {
    return IsReplaying() && !Level::isBossRushMode && Contains(storePhaseRooms, stub.name);
}

}  // namespace

// The reference points into the dictionary, so later calls share the one loaded template. A failed
// load leaves the entry empty, and the next call tries to load it again.
Ref<Room> LayoutGenerator::GetRoomFromLevelDict(const std::string& roomName) {
    Ref<Room>& room = Level::loadedRoomDict[roomName];
    if (room) return room;
    room = Room::Load(roomName, false);
    if (!room) Log::Error("The room database names \"{}\", which has no template", roomName);
    return room;
}

bool LayoutGenerator::PlaceRoom(ConnectionInfo at, Stub givenRoom, bool isRandom) {
    const MapDirections facing = GetOppositeDirection(at.direction);
    if (!givenRoom) givenRoom = GetAvailableRoom(facing, isRandom);
    if (!givenRoom) givenRoom = GetAvailableRoom(facing, true);
    if (!givenRoom || !Place(at, givenRoom, true)) return false;
    createdRoomsList.push_back(givenRoom);
    --roomsRemaining;
    return true;
}

bool LayoutGenerator::PlaceHallway(ConnectionInfo at, Stub givenHall) {
    const std::vector<Stub>* halls = mainHallwayDict.Find(GetOppositeDirection(at.direction));
    if (!givenHall && halls && !halls->empty()) givenHall = ChooseAt(at.position, *halls);
    return givenHall && Place(at, givenHall, false);
}

bool LayoutGenerator::Place(ConnectionInfo at, const Stub& stub, bool isRoom) {
    const Ref<Room> source = GetRoomFromLevelDict(stub->name);
    if (!source || !source->tileGrid) return false;
    if (!isRoom) source->randomEnemies = source->randomInteractables = false;
    if (!PlaceTileGrid(at.position, GetOppositeDirection(at.direction), stub, *source->tileGrid, isRoom)) return false;

    (isRoom ? Level::currentRoomList : Level::currentHallList).push_back(source);
    // Recorded only once the grid is down, so that the nth stub belongs to the nth offset that
    // PlaceTileGrid recorded. The connection is written to the record's own copy, not to the
    // shared stub.
    if (BattleServerManager::IsHost()) {
        RoomStub& entry = layoutGeneratorTemp.stubs.emplace_back(*stub);
        entry.startPosition = at.position;
        entry.givenDirection = at.direction;
    }
    return true;
}

bool LayoutGenerator::PlaceTileGrid(IntVec2 startPosition, MapDirections facing, const Stub& stub,
                                    const TileGrid& source, bool isRoom) {
    if (!roomContainer || !hallContainer) return false;
    WorkingGrid grid = Helper::GetAdjustedTileGrid(source, stub, isRoom);
    Helper::PaveConnectionPaths(grid, facing);
    // Only a grid placed without a facing side may lack anchors; its top left corner then goes on
    // `startPosition` itself.
    if (grid.anchors.empty() && facing != MapDirections::None) {
        Log::Error("{} doesn't have connections!! {} | {} || {}", stub->name, startPosition.y, startPosition.x,
                   grid.foundConnDict.size());
        return false;
    }

    // Shifts the grid so that the chosen anchor lands on the connection: for a start of (40, 52)
    // and an anchor of (0, 8), the corner goes to (40, 44).
    IntVec2 offset = startPosition - (grid.anchors.empty() ? IntVec2::zero : ChooseAt(startPosition, grid.anchors));
    // The guest swaps its own offset for the recorded one before the fit test, so a blocked grid
    // uses up its entry too and the next grid still gets its own.
    if (IsReplaying() && !TakeFirst(offsetsToReplay, offset)) return false;
    const Helper::Fit fit = Helper::CanPlaceGrid(grid, *currentTileGrid, offset);
    if (fit == Helper::Fit::Blocked) return false;
    if (BattleServerManager::IsHost()) layoutGeneratorTemp.roomConnOffset.push_back(offset);

    const TileGrid tiles = Helper::TilesOf(grid);
    // A hallway that crosses another only adds its tiles to the floor, and gets no section or room
    // object.
    if (fit == Helper::Fit::Free) CreateRoomObject(*stub, tiles, offset, isRoom);
    Helper::CopyOntoFloor(tiles, *currentTileGrid, offset);
    if (stub->type == RoomType::Treasure) treasureRoomCreated = true;
    if (EntersStorePhase(*stub)) disableConnections = true;
    // On the guest the flag may have been set just above, and then already holds for this room.
    // Hallways still open their doorways.
    if (isRoom && disableConnections) return true;

    const MapDirections opened = DrawSidesToOpen(facing);
    // Each round takes one whole doorway out of the map. The first key in row-major order is the
    // doorway's top or left end, so stepping along the side meets the rest. At least that first
    // cell is erased each time, so the loop ends.
    while (!grid.foundConnDict.empty()) {
        const auto [first, connection] = *grid.foundConnDict.begin();
        const MapDirections side = SideOf(connection);
        int length = 0;
        for (IntVec2 cell = first; grid.foundConnDict.erase(cell) > 0; cell = cell + Helper::Along(side)) ++length;
        // A shorter run cannot hold a whole block, and would leave RegisterConnection no slot to
        // choose.
        if (length < floorBlockSize) continue;
        if (!RegisterConnection(side, offset + first, length, IsRequired(connection) || HasFlag(opened, side)))
            return false;
    }
    return true;
}

// A hallway has no border, but its section has the same margin as a room's.
void LayoutGenerator::CreateRoomObject(const RoomStub& stub, const TileGrid& placedGrid, IntVec2 offset, bool isRoom) {
    const IntVec2 margin(Room::roomPadding.top, Room::roomPadding.left);
    // A room's grid already includes its border, a hallway's does not. With a margin of (2, 2), a
    // hallway of 8 by 12 cells at (10, 20) gets a section of 12 by 16 cells from (8, 18).
    const IntVec2 grown = isRoom ? IntVec2::zero : margin;
    const IntVec2 corner = offset - grown;
    TileGridSection section(*currentTileGrid, corner.x, corner.y, placedGrid.RowCount() + 2 * grown.x,
                            placedGrid.ColCount() + 2 * grown.y);
    // The object stands one margin inside the section: for a hallway that is `offset` itself, for
    // a room the first cell within its border.
    const Ref<Room> room =
        Room::Load(stub.name, true, isRoom ? roomContainer : hallContainer, CellCorner(corner + margin));
    (isRoom ? Level::GridRoomTupleList() : Level::GridHallTupleList()).push_back({std::move(section), room});
}

// However wide a doorway is, it opens one connection. False when the guest's record has run out.
bool LayoutGenerator::RegisterConnection(MapDirections side, IntVec2 runStart, int runLength, bool isPriority) {
    int slot = floorBlockSize * Random::Of(Purpose::Layout).Range(0, runLength / floorBlockSize);
    if (BattleServerManager::IsHost()) layoutGeneratorTemp.connStartIndex.push_back(slot);
    if (IsReplaying() && !TakeFirst(slotsToReplay, slot)) return false;

    // One cell outside the doorway and `slot` cells along it: a run from (20, 31) whose outward
    // step is (0, 1), with slot 4, gives (24, 32).
    const IntVec2 position = runStart + Helper::Outward(side) + Helper::Along(side) * static_cast<float>(slot);
    connectionDict[side].push_back(position);
    if (isPriority) priorityConnDict[side].push_back(position);
    return true;
}
