#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/element_type.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "level/minimap/compass_indicator_type.h"

class CompassIndicatorTrigger;
class Room;
class SceneObject;
class TileGrid;
struct PlacedRoom;  // level/room/placed_room.h

// The record of the current floor, which generation fills and the rest of the game reads.
class Level {
public:
    static Vec2 AvgTileGridPosition() { return (minTileGridPosition + maxTileGridPosition) * 0.5f; }
    // From 0 to 1; a floor without enemies, and a boss rush, count as cleared.
    static float EnemyDefeatedPercentage();
    // Forgets the stores' portals, and what has been found.
    static void ClearRoomPositions();

    // Every placed room and hallway, in the order of placing.
    static std::vector<PlacedRoom>& GridRoomTupleList();
    static std::vector<PlacedRoom>& GridHallTupleList();

    // Holds all that was generated.
    static inline Ref<SceneObject> levelContainer;
    static inline std::shared_ptr<TileGrid> tileGrid;
    // The top left and bottom right of the cells in use.
    static inline Vec2 minTileGridPosition, maxTileGridPosition;
    static inline std::string tileSetName;
    static inline ElementType element = ElementType::Neutral, prevElement = ElementType::Neutral;

    static inline Vec2 startPosition, exitPosition;
    static inline Vec2 itemStorePortalOutPosition, itemStorePortalInPosition;
    static inline Vec2 skillStorePortalOutPosition, skillStorePortalInPosition;
    static inline Vec2 miscRoomPortalOutPosition, miscRoomPortalInPosition;
    static inline bool exitFound = false, itemStoreFound = false, skillStoreFound = false, miscRoomFound = false;

    // The latest trigger of each kind.
    static inline OrderedMap<CompassIndicatorType, Ref<CompassIndicatorTrigger>> ctDict;
    static inline bool compassTriggered = false;
    static inline CompassIndicatorType miscType = CompassIndicatorType::MiscRoom;

    // Switches of the run.
    static inline bool removeAllPits = false, doubleEnemies = false, isBossRushMode = false;
    // Every enemy that has an elemental variant becomes one.
    static inline bool useRandomElementalEnemies = false;
    // The next layout forgets which rooms the run has used.
    static inline bool resetUsedRooms = true;

    // Room templates: all that were looked up, and those placed on this floor.
    static inline OrderedMap<std::string, Ref<Room>> loadedRoomDict;
    static inline std::vector<Ref<Room>> currentRoomList, currentHallList;

    static inline int totalEnemyCount = 0, enemiesDefeatedCount = 0;
};
