#pragma once

#include "level/grid/tile.h"

class MeshRenderer;
class SceneObject;
class TileGrid;

// Draws a grid as one mesh for each tile layer, with a sub-mesh for each tile set on it.
class MeshGenerator {
public:
    // The grid's layer vertices must have been built with the same forced tile set. Layer objects are reused by name.
    static void GenerateMeshes(TileGrid& tileGrid, SceneObject& parentTrans, const std::string& forceTileSet = {},
                               bool createChildContainer = true);
    // Those of the layers from `first` up to `end` alone, into the container "Meshes", so that a floor can make its
    // meshes over several frames. Then the grid's layer vertices may go.
    static void GenerateMeshes(TileGrid& tileGrid, SceneObject& parentTrans, size_t first, size_t end);

private:
    static void GenerateMesh(TileGrid& tileGrid, SceneObject& container, TileLayer layer,
                             const std::string& forceTileSet);
    static MeshRenderer& CreateLayerMeshObj(TileLayer layer, SceneObject& parentTrans);
    static void CreateLayerMesh(const TileGrid& tileGrid, TileLayer layer, MeshRenderer& renderer);
};
