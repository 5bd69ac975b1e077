/*
 * Builds the masks and plain layers of the shared physics queries from layer names, so a layer
 * that is renamed has to be renamed here too.
 */
#include "core/collisions.h"
#include "engine/scene/layer.h"

void ChaosCollisions::InitializeLayermasks() {
    layerAll = {"Wall", "LowerWall", "Pit", "Obstacle"};
    layerAllWall = {"Wall", "LowerWall"};
    layerAllWallAndObst = {"Wall", "LowerWall", "Obstacle"};
    layerUpperWall = Layer("Wall");
    layerUpperWallAndObst = {"Wall", "Obstacle"};
    layerPit = Layer("Pit");
    layerAllyFloor = Layer("AllyFloorContact");
    layerPlayer = Layer("Player");
    layerEnemy = Layer("Enemy");
    layerDestructible = Layer("Destructible");
    layerAttack = "Attack";
    layerPlayerDetector = "PlayerDetector";
}
