/*
 * Runs one attempt at a floor as a chain of routines over static state, so a new attempt has to
 * stop the one before it. The room database is loaded and sorted into lists by kind and doorway,
 * and the layout waits for that. It then replays the host's record, builds the boss rush cross, or
 * grows a floor step by step from random open connections. Steps share frames through a common
 * count, and an attempt told to quit ends without publishing its grid. A finished one hands the
 * grid to Level and clears isGenerating last.
 */
#include "level/layout/layout_generator.h"

#include "core/directions.h"
#include "core/grid_types.h"
#include "core/util/collections.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/pending_starts.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "level/grid/grid.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_grids.h"
#include "level/level.h"
#include "level/room/placed_room.h"
#include "level/room/room_stub.h"
#include "net/battle_server_manager.h"

namespace {

constexpr int maxRoomCount = 10, maxCoopRoomCount = 12;
// That a step tries a room before a hallway, and that the room is a floor plan.
constexpr float placeRoomChance = 0.75f, randomRoomChance = 0.3f;
constexpr float partyRoomChance = 0.02f;
// From the corner of the first room's border to where the players arrive.
constexpr IntVec2 arrivalOffset{14, 12};
constexpr Vec2 bossRushArrivalShift{0, -3};

// The container is empty on the first attempt, hence the check before destroying it.
Ref<SceneObject> Recreate(Ref<SceneObject> container, const char* name) {
    if (container) container->Destroy();
    return SceneObject::Create(name, Level::levelContainer);
}

}  // namespace

// The old attempt is stopped before any shared state changes, or it would go on placing into the
// new grid. The grid has to be set before SetGenerationVars, which reads its size. The loading
// routine is not part of the attempt's handle, so stopping an attempt leaves a load running.
void LayoutGenerator::StartGenerator(Component& givenOwner, std::shared_ptr<TileGrid> tileGrid) {
    attempt.Stop();
    isGenerating = true;
    forceQuitGenerate = false;
    currentTileGrid = std::move(tileGrid);
    if (BattleServerManager::IsHost()) StartRecord();
    SetGenerationVars();
    givenOwner.StartRoutine(LoadRoomData());
    attempt = givenOwner.StartRoutine(GenerateLayout());
}

void LayoutGenerator::SetGenerationVars() {
    mapStart = IntVec2(currentTileGrid->RowCount(), currentTileGrid->ColCount()) * 0.5f;
    roomsRemaining = Roster::coopOn ? maxCoopRoomCount : maxRoomCount;
    sceneName = Scenes::Active();
    roomContainer = Recreate(roomContainer, "RoomContainer");
    hallContainer = Recreate(hallContainer, "HallContainer");
    ClearLists();
    disableConnections = treasureRoomCreated = false;
    selectedMiscRoom = nullptr;
    // These rooms belong on each floor, so they leave the list of rooms the run has used. Taking
    // out the start room also makes ConnectionsExist answer true until it is placed again. The
    // party room is not named here, so it comes at most once between resets of the list.
    for (const Stub& everyFloors : {startRoom, exitRoom, skillStoreRoom, itemStoreRoom, cursedStoreRoom})
        std::erase(createdRoomsList, everyFloors);
}

Routine LayoutGenerator::LoadRoomData() {
    // A load that ends with its owner's scene lets go of the list, and the next one starts over.
    static std::weak_ptr<std::vector<Stub>> loadUnderWay;
    while (!loadUnderWay.expired()) co_await NextFrame();
    // Tested after the wait, so that a caller who waited out another load does not read the
    // database a second time.
    if (roomDataLoaded) co_return;

    const auto stubs = std::make_shared<std::vector<Stub>>();
    loadUnderWay = stubs;
    co_await RoomStub::LoadAll(stubs);
    // Read again once it has been forgotten, the database is sorted afresh.
    mainRoomDict = mainFloorPlanDict = mainHallwayDict = mainEndRoomDict = GetMapDirectionsDict<Stub>();
    stubsByName.clear();
    mainMiscList.clear();
    for (const Stub& stub : *stubs) SortStub(stub);
    // Set only when all stubs are sorted, since GenerateLayout goes ahead as soon as it sees this.
    roomDataLoaded = true;
}

// Files a stub under each side on which it has a doorway, so one with doorways west and east lands
// in two lists. Only sides already in the dictionary are filled, which is why LoadRoomData first
// gives each side an empty list.
void LayoutGenerator::SortStub(const Stub& stub) {
    const auto addToRoomDict = [&](SideLists<Stub>& lists) {
        for (auto& [side, list] : lists) {
            if (HasFlag(stub->AllowedConnections(), side)) list.push_back(stub);
        }
    };
    const auto keepByName = [&](std::initializer_list<std::pair<std::string_view, Stub*>> slots) {
        for (const auto& [name, slot] : slots) {
            if (stub->name == name) *slot = stub;
        }
    };
    stubsByName[stub->name] = stub;
    switch (stub->type) {
        case RoomType::Start: startRoom = stub; break;
        case RoomType::Exit: exitRoom = stub; break;
        case RoomType::ItemStore: itemStoreRoom = stub; break;
        case RoomType::SkillStore: skillStoreRoom = stub; break;
        case RoomType::Party: partyRoom = stub; break;
        case RoomType::FloorPlan: addToRoomDict(mainFloorPlanDict); break;
        case RoomType::End: addToRoomDict(mainEndRoomDict); break;
        case RoomType::Hallway:
            addToRoomDict(mainHallwayDict);
            keepByName({{"ge_NS_stVertHall", &nsHallway}, {"ge_EW_stHoriHall", &ewHallway}});
            break;
        case RoomType::Misc:
            keepByName({{"CursedStore", &cursedStoreRoom},
                        {"SlotsRoom", &shufflerRoom},
                        {"NurseRoom", &doctorRoom},
                        {"TailorRoom", &tailorRoom},
                        {"CollectorRoom", &collectorRoom},
                        {"BankerRoom", &bankerRoom},
                        {"PinataRoom", &pinataRoom}});
            // The cursed store has its own chance in GetMiscRoom and would otherwise be drawn from
            // the list as well. Its slot must be filled by keepByName before this comparison.
            if (stub != cursedStoreRoom) mainMiscList.push_back(stub);
            break;
        // Takes the remaining types, treasure rooms among them.
        default: addToRoomDict(mainRoomDict);
    }
}

// Empty lists mean a dead end only for a device that grows the floor itself and has placed the
// start room. A guest, a pending load or a floor not yet begun answers true, so that nobody gives
// up on it too early.
bool LayoutGenerator::ConnectionsExist() {
    if (BattleServerManager::IsClient() || !roomDataLoaded || !RoomPlaced(startRoom)) return true;
    const auto hasAny = [](const auto& entry) { return !entry.second.empty(); };
    return std::any_of(connectionDict.begin(), connectionDict.end(), hasAny) ||
           std::any_of(priorityConnDict.begin(), priorityConnDict.end(), hasAny);
}

// Looks at the whole run and not just this floor, except for the rooms that SetGenerationVars
// takes out of the list.
bool LayoutGenerator::RoomPlaced(const Stub& stub) { return Contains(createdRoomsList, stub); }

void LayoutGenerator::ReleaseFloor() {
    ClearLists();
    currentTileGrid.reset();
}

void LayoutGenerator::ClearLists() {
    priorityRoomGenList.clear();
    Level::currentRoomList.clear();
    Level::currentHallList.clear();
    Level::GridRoomTupleList().clear();
    Level::GridHallTupleList().clear();
    // Replaced and not just cleared, so that each of the four sides keeps an entry.
    connectionDict = priorityConnDict = GetMapDirectionsDict<IntVec2>();
}

MapDirections LayoutGenerator::GetOppositeDirection(MapDirections dir) {
    switch (dir) {
        case MapDirections::West: return MapDirections::East;
        case MapDirections::East: return MapDirections::West;
        case MapDirections::South: return MapDirections::North;
        case MapDirections::North: return MapDirections::South;
        default: return MapDirections::None;
    }
}

Routine LayoutGenerator::GenerateLayout() {
    while (!roomDataLoaded) co_await NextFrame();
    // The exchange clears the request as it reads it, so later floors of the run keep their used
    // rooms and the shortened misc list.
    if (std::exchange(Level::resetUsedRooms, false)) {
        createdRoomsList.clear();
        availableMiscList = mainMiscList;
    }
    Level::startPosition = CellCorner(mapStart + arrivalOffset);

    // The guest takes the host's floor, a boss rush's too, so that both stand on the same rooms and dress them alike.
    if (BattleServerManager::IsClient()) {
        co_await StartArchitectReceive();
    } else if (Level::isBossRushMode) {
        co_await BuildBossRushFloor();
    } else {
        co_await GrowFloor();
    }
    // Leaves isGenerating set and Level::tileGrid untouched, so that an abandoned attempt does not
    // pass for a finished floor.
    if (forceQuitGenerate) co_return;

    if (Level::isBossRushMode) Level::startPosition += bossRushArrivalShift;
    // A misc room that this floor used is not offered again until the list is refilled. The cursed
    // store is not in the list, so erasing it changes nothing.
    std::erase(availableMiscList, selectedMiscRoom);
    Level::tileGrid = currentTileGrid;
    if (BattleServerManager::IsHost()) SendConnectionInfo();
    isGenerating = false;
}

Routine LayoutGenerator::GrowFloor() {
    PlaceRoom({MapDirections::None, mapStart}, startRoom);
    co_await StartArchitect(GetRandomConnection());

    // From here the budget is spent, so each later run of the architect ends as soon as its queue
    // of priority rooms is empty.
    disableConnections = true;
    Level::ClearRoomPositions();
    co_await PlacePriorityRooms({itemStoreRoom, skillStoreRoom}, GetRandomConnection());
    selectedMiscRoom = GetMiscRoom(false);
    co_await PlacePriorityRooms({selectedMiscRoom}, GetRandomConnection());
    // The exit is first tried at the open connection furthest from the start. If it does not fit
    // there, the architect goes on with random ones.
    co_await PlacePriorityRooms({exitRoom}, GetFurthestConnectionInfo(mapStart));
    if (!RoomPlaced(partyRoom) && Random::Of(Purpose::Layout).Value() < partyRoomChance)
        co_await PlacePriorityRooms({partyRoom}, GetRandomConnection());

    // A floor in two-device play gets no dead-end rooms and no filler.
    if (forceQuitGenerate || BattleServerManager::IsNetworked()) co_return;
    AddDeadEndRooms();
    LayoutGeneratorHelper::FillMissedConnections(*currentTileGrid);
    // Comes last because it strikes doorways with no floor beyond them. Run earlier, it would
    // strike those that the end rooms and the filler are about to meet.
    LayoutGeneratorHelper::RemoveExtraConnectionsFromSectionList(*currentTileGrid, Level::GridRoomTupleList());
}

// A cross of hallways from the exit, with a store at the end of each.
Routine LayoutGenerator::BuildBossRushFloor() {
    // The order west, north, east, south ties the arrays below together by index. Even places take
    // the east-west hallway and odd ones the north-south hallway.
    const auto oneOnEachSide = [] {
        return std::array{GetDirectionConnection(MapDirections::West), GetDirectionConnection(MapDirections::North),
                          GetDirectionConnection(MapDirections::East), GetDirectionConnection(MapDirections::South)};
    };
    PlaceRoom({MapDirections::None, mapStart}, exitRoom);
    if (FrameIsFull(true)) co_await NextFrame();

    const std::array doorways = oneOnEachSide();
    // The exit's own doorways have been noted and are now forgotten, so that the second draw finds
    // only what the hallways open.
    connectionDict = priorityConnDict = GetMapDirectionsDict<IntVec2>();
    for (size_t i = 0; i < doorways.size(); ++i) PlaceHallway(doorways[i], i % 2 == 0 ? ewHallway : nsHallway);
    const std::array ends = oneOnEachSide();
    Level::ClearRoomPositions();

    selectedMiscRoom = GetMiscRoom(true);
    // By side: items west, the misc room north, skills east and the cursed store south. That is
    // why the misc room is chosen with the cursed store disabled.
    const std::array rooms = {itemStoreRoom, selectedMiscRoom, skillStoreRoom, cursedStoreRoom};
    for (size_t i = 0; i < rooms.size(); ++i) {
        PlaceRoom(ends[i], rooms[i]);
        if (FrameIsFull(true)) co_await NextFrame();
    }
}

// A room that the database lacks is left out.
Routine LayoutGenerator::PlacePriorityRooms(std::deque<Stub> rooms, ConnectionInfo from) {
    // A null at the front of the queue would look like no priority room at all. It would never be
    // popped, and the architect would not finish.
    if (std::erase(rooms, nullptr) > 0) Log::Error("The room database lacks a room that this floor needs");
    priorityRoomGenList = std::move(rooms);
    co_await StartArchitect(from);
}

// A priority room that does not fit is tried again at one connection after another.
// An attempt that has run out of connections draws nothing more, and waits to be thrown away.
Routine LayoutGenerator::StartArchitect(ConnectionInfo at) {
    // Ends the caller's step too, so that a room placed just before, such as the start room, has
    // started before the first draw.
    if (FrameIsFull(false)) co_await NextFrame();
    while (!forceQuitGenerate && !(AllRoomsCreated() && priorityRoomGenList.empty())) {
        if (!ConnectionsExist()) {
            co_await NextFrame();
            continue;
        }
        const Stub priorityRoom = priorityRoomGenList.empty() ? nullptr : priorityRoomGenList.front();
        bool placed = false;
        // The number is drawn even when a priority room makes it irrelevant. Swapping the two
        // conditions would shift the draws that follow and change the floor.
        if (Random::Of(Purpose::Layout).Value() < placeRoomChance || priorityRoom) {
            const bool isRandom = Level::doubleEnemies || Random::Of(Purpose::Layout).Value() < randomRoomChance;
            if (PlaceRoom(at, priorityRoom, isRandom)) {
                if (priorityRoom) priorityRoomGenList.pop_front();
                CloseConnection(at);
                placed = true;
                if (FrameIsFull(true)) co_await NextFrame();
            }
        }
        // Tried at the same connection whether or not a room has just gone in. A quarter of the
        // steps without a priority room come straight here.
        if (PlaceHallway(at)) {
            CloseConnection(at);
            placed = true;
            if (FrameIsFull(true)) co_await NextFrame();
        }
        at = GetRandomConnection();
        if (!placed && FrameIsFull(false)) co_await NextFrame();
    }
}

// What a step placed starts at once, as it would first thing in the next frame. A store's stands choose their offers
// from the game's numbers as they start, and nothing else draws from them between two steps, so the floor and its
// offers are the same however many steps share a frame.
bool LayoutGenerator::FrameIsFull(bool placed) {
    // Must run on each call, not only when the frame is full, or the order of starts and draws
    // would depend on the frame's share.
    RunPendingStarts();
    // A new frame resets both counts. With a share of 8, the eighth placement fills a frame, and
    // so does the 64th try that placed nothing.
    if (std::exchange(pacedFrame, Time::Frame()) != Time::Frame()) placedThisFrame = triedThisFrame = 0;
    return placed ? ++placedThisFrame >= placementsPerFrame
                  : ++triedThisFrame >= placementsPerFrame * idleStepsPerPlacement;
}

void LayoutGenerator::CloseConnection(ConnectionInfo connection) {
    // A priority connection stands in both lists. Left in either one, it could be drawn again
    // after being used.
    for (SideLists<IntVec2>* lists : {&priorityConnDict, &connectionDict}) {
        if (std::vector<IntVec2>* positions = lists->Find(connection.direction))
            RemoveFirst(*positions, connection.position);
    }
}
