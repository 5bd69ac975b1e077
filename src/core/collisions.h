#pragma once

#include "engine/scene/layer.h"

// The layer masks that the game's physics queries share. They are empty until InitializeLayermasks has run.
class ChaosCollisions {
public:
    static void InitializeLayermasks();

    static inline LayerMask layerAll;  // All that bars the way on foot: walls, lower walls, pits and obstacles.
    static inline LayerMask layerAllWall;
    static inline LayerMask layerAllWallAndObst;
    static inline LayerMask layerUpperWall;
    static inline LayerMask layerUpperWallAndObst;
    static inline LayerMask layerPit;
    static inline LayerMask layerAllyFloor;
    static inline LayerMask layerPlayer;
    static inline LayerMask layerEnemy;
    static inline LayerMask layerDestructible;
    static inline Layer layerAttack;
    static inline Layer layerPlayerDetector;
};
