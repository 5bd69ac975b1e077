#pragma once

#include <deque>

#include "core/directions.h"
#include "core/grid_types.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "level/layout/layout_record.h"
#include "level/room/room_stub.h"

class Component;
class Room;
class SceneObject;
class TileGrid;

// Lays out a floor on an empty grid, a placement to a frame. From the start room at the centre an "architect" adds
// rooms and hallways at open connections until the budget is spent, and then the stores, a misc room and the exit. In
// two-device play the host records what it does, and the guest replays that.
//
// A connection is the cell just outside a doorway, at the start of four cells of it, with the side that it leads out
// of.
class LayoutGenerator {
public:
    struct ConnectionInfo {
        MapDirections direction = MapDirections::None;
        IntVec2 position;
    };
    template <class T>
    using SideLists = OrderedMap<MapDirections, std::vector<T>>;
    using Stub = RoomStub::Ptr;

    // The width of a connection.
    static constexpr int floorBlockSize = 4;
    // The first rows and columns of a floor stay empty, and half as many of the last.
    static constexpr int stagePadding = 8;

    // Begins an attempt, whose routines run on the owner. It is done when isGenerating is cleared.
    static void StartGenerator(Component& givenOwner, std::shared_ptr<TileGrid> tileGrid);
    // Reads and sorts the room database, once. Start it early to spare the first floor the wait.
    static Routine LoadRoomData();
    // False when an attempt can go no further.
    static bool ConnectionsExist();
    static void ClearLists();
    // Lets go of the last floor's tiles: its grid and the windows of its rooms and hallways on it.
    static void ReleaseFloor();

    // A value in 0..1 that is the same on both devices. Without the host's list of them, it is a fresh draw.
    static float NextSharedRandomValue();
    // A seed that both devices take from the floor's layout record.
    static uint64_t SharedSeed();

    static MapDirections GetOppositeDirection(MapDirections dir);
    static std::vector<MapDirections> GetMapDirectionsList() {
        return {MapDirections::North, MapDirections::South, MapDirections::East, MapDirections::West};
    }
    template <class T>
    static SideLists<T> GetMapDirectionsDict() {
        SideLists<T> lists;
        for (MapDirections side : GetMapDirectionsList()) lists.emplace(side);
        return lists;
    }

    // -- Choosing. Each gives none, or the empty connection, when there is nothing to choose.

    // One that has a doorway on that side: a floor plan if `isRandom`, else a normal room that the run has not used.
    static Stub GetAvailableRoom(MapDirections incomingDir, bool isRandom);
    static Stub GetMiscRoom(bool cursedDisabled);
    static ConnectionInfo GetRandomConnection();
    static ConnectionInfo GetDirectionConnection(MapDirections direction);
    static ConnectionInfo GetFurthestConnectionInfo(IntVec2 position);

    // -- Placing. These are false, and change nothing, when it does not fit.

    static bool PlaceRoom(ConnectionInfo at, Stub givenRoom = {}, bool isRandom = false);
    static bool PlaceHallway(ConnectionInfo at, Stub givenHall = {});

    // A frame's share of the layout: so many rooms and hallways placed, or so many times as many tries that placed
    // nothing. The floor is the same whatever it is.
    static inline int placementsPerFrame = 8;
    static constexpr int idleStepsPerPlacement = 8;

    // Every routine of the attempt ends when it sees this.
    static inline bool forceQuitGenerate = false;
    static inline bool isGenerating = false;
    // Cleared, the next LoadRoomData reads the database again, taking as many frames as the first.
    static inline bool roomDataLoaded = false;

    // The host's record of this floor, or the guest's copy of it.
    static inline LayoutGeneratorTemp layoutGeneratorTemp;
    // The guest holds a record that it has not finished building.
    static inline bool ifReceive = false;

    // The rooms that the run has used, and the misc rooms that it has not.
    static inline std::vector<Stub> createdRoomsList, availableMiscList;
    static inline Stub selectedMiscRoom;

private:
    // layout_generator.cpp
    static void SetGenerationVars();
    static void SortStub(const Stub& stub);
    static bool AllRoomsCreated() { return roomsRemaining < 1; }
    static bool RoomPlaced(const Stub& stub);
    static Routine GenerateLayout();
    static Routine GrowFloor();
    static Routine BuildBossRushFloor();
    static Routine PlacePriorityRooms(std::deque<Stub> rooms, ConnectionInfo from);
    static Routine StartArchitect(ConnectionInfo at);
    static void CloseConnection(ConnectionInfo connection);
    // Ends a step of the layout, and tells whether the frame has had its share of them.
    static bool FrameIsFull(bool placed);

    // layout_choices.cpp
    static std::vector<Stub> ForThisTier(std::vector<Stub> stubs);
    static Stub MiscRoomAskedFor(bool cursedDisabled);
    static void PruneMiscRooms();
    static void AddDeadEndRooms();

    // layout_placement.cpp
    static Ref<Room> GetRoomFromLevelDict(const std::string& roomName);
    static bool Place(ConnectionInfo at, const Stub& stub, bool isRoom);
    static bool PlaceTileGrid(IntVec2 startPosition, MapDirections facing, const Stub& stub, const TileGrid& source,
                              bool isRoom);
    static void CreateRoomObject(const RoomStub& stub, const TileGrid& placedGrid, IntVec2 offset, bool isRoom);
    static bool RegisterConnection(MapDirections side, IntVec2 runStart, int runLength, bool isPriority);

    // layout_sync.cpp
    static void StartRecord();
    static void SendConnectionInfo();
    static void ReceiveConnectionInfo();
    static Routine StartArchitectReceive();
    // Place one entry of the host's record where the host placed it.
    static bool PlaceRoomReceive(const RoomStub& entry);
    static bool PlaceHallwayReceive(const RoomStub& entry);

    static inline RoutineHandle attempt;
    static inline std::shared_ptr<TileGrid> currentTileGrid;
    static inline std::string sceneName;
    static inline IntVec2 mapStart;
    static inline Ref<SceneObject> roomContainer, hallContainer;

    // The database: by name, by kind and doorway, and the rooms with a part of their own.
    static inline OrderedMap<std::string, Stub> stubsByName;
    static inline SideLists<Stub> mainRoomDict, mainFloorPlanDict, mainHallwayDict, mainEndRoomDict;
    static inline std::vector<Stub> mainMiscList;
    static inline Stub startRoom, exitRoom, itemStoreRoom, skillStoreRoom, partyRoom, nsHallway, ewHallway;
    static inline Stub cursedStoreRoom, shufflerRoom, doctorRoom, collectorRoom, tailorRoom, bankerRoom, pinataRoom;

    // Every open connection, and those among them that are tried first.
    static inline SideLists<IntVec2> connectionDict, priorityConnDict;
    static inline std::deque<Stub> priorityRoomGenList;
    static inline int roomsRemaining = 0;
    static inline int pacedFrame = -1, placedThisFrame = 0, triedThisFrame = 0;
    static inline bool treasureRoomCreated = false;
    // Rooms placed from now on open no connections.
    static inline bool disableConnections = false;

    // What the guest's replay has yet to use of the record.
    static inline std::deque<IntVec2> offsetsToReplay;
    static inline std::deque<int> slotsToReplay;
};
