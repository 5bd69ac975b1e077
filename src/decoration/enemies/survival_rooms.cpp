// Turning a group into the waves of a survival room.

#include "decoration/enemies/enemy_decorator.h"
#include "engine/engine.h"

void EnemyDecorator::SpawnSurvivalRoom(const TileGrid& tileGrid, const EnemyGroup& group, const Room& room) {
    NotBuiltYet("SurvivalRoom");
    EnemyGroup atOnce = group;
    atOnce.isSurvivalRoom = false;
    PlaceEnemyGroup(EnemyCoreDecoration::Core4x4(), atOnce, tileGrid, room, true);
}
