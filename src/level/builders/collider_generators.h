#pragma once

#include "level/grid/tile_grid.h"

class SceneObject;

// Each of these builds under the child "Colliders" of the object that holds the grid, and replaces what it built
// before.

// The solids that keep actors out of the ground and off the wall faces.
class WallGenerator {
public:
    static constexpr int wallHeight = TileGrid::wallHeight;
    // Cells of solid ground around the grid.
    static constexpr int PaddingSize = 4;

    static void GenerateWalls(const TileGrid& tileGrid, SceneObject* parentTrans = nullptr,
                              bool createChildContainer = true);
    // All that is neither floor, pit nor wall face.
    static void GenerateWallColliders(const TileGrid& tileGrid, SceneObject& parentTrans);
    // The faces: the lowest row is on a layer of its own, which shots fly over.
    static void GenerateTopWallColliders(const TileGrid& tileGrid, SceneObject& parentTrans);
};

// A trigger over all pits, and a solid copy for those who must not walk into one.
class PitGenerator {
public:
    static void GeneratePits(const TileGrid& tileGrid, SceneObject& parentTrans);
};

// A strip just outside each doorway, where a player who crossed it last returns to after a fall.
class CheckpointGenerator {
public:
    static void GenerateCheckpoints(const TileGrid& tileGrid, SceneObject& parentTrans);
};
