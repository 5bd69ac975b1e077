/*
 * Works out the share of the floor's enemies that are defeated, resets the found flags and portal
 * positions, and owns the lists of placed rooms and hallways, which callers get by reference and
 * so change directly.
 */
#include "level/level.h"

#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "level/room/placed_room.h"

float Level::EnemyDefeatedPercentage() {
    // The test for zero also guards the division below.
    if (isBossRushMode || totalEnemyCount <= 0) return 1;
    return Math::Clamp01(static_cast<float>(enemiesDefeatedCount) / static_cast<float>(totalEnemyCount));
}

void Level::ClearRoomPositions() {
    exitFound = itemStoreFound = skillStoreFound = miscRoomFound = compassTriggered = false;
    itemStorePortalOutPosition = itemStorePortalInPosition = Vec2::Zero;
    skillStorePortalOutPosition = skillStorePortalInPosition = Vec2::Zero;
    miscRoomPortalOutPosition = miscRoomPortalInPosition = Vec2::Zero;
}

std::vector<PlacedRoom>& Level::GridRoomTupleList() {
    static std::vector<PlacedRoom> rooms;
    return rooms;
}

std::vector<PlacedRoom>& Level::GridHallTupleList() {
    static std::vector<PlacedRoom> halls;
    return halls;
}
