#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/vector.h"
#include "engine/scene/layer.h"

class NodeMap;
class Routine;
class TileGrid;
struct Node;

// Finds ways around walls, obstacles and pits, over graphs of waypoints that are built once for each floor.
class Pathfinder {
public:
    struct PathObject {
        std::vector<Vec2> pathVecList;  // In walking order; the last is the destination.
        float totalDistance = 0;
    };

    // How far a node looks for others, and an actor for a node.
    static constexpr float maxDistBetweenNodes = 8.5f;

    // The walking map, and the crossing map, which also has links over pits. Each is rebuilt in place, so an actor may
    // keep its address.
    static NodeMap nodeMap, connectedNodeMap;
    static inline bool nodeMapGenerated = false;

    // Rebuilds both maps over several frames. The grid's colliders must exist; `origin` is where its top left lies.
    static Routine GenerateNodeMap(std::shared_ptr<const TileGrid> tileGrid, Vec2 origin = {});

    // None if there is no way that keeps clear of those layers.
    static std::optional<PathObject> GetPath(NodeMap& givenMap, Vec2 start, Vec2 end, LayerMask layerMask);
    // The first node in sight that is close enough, or else the nearest in sight; none if none is.
    static Node* GetClosestNode(Vec2 position, const NodeMap& givenMap, LayerMask layerMask);
    static void RemoveNode(Node& node, NodeMap& givenMap);
};
