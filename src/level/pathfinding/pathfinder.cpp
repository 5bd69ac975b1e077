#include "level/pathfinding/pathfinder.h"

#include "core/collisions.h"
#include "core/grid_types.h"
#include "core/kept_lines.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/physics.h"
#include "engine/physics/still_layers.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/pathfinding/clear_cells.h"
#include "level/pathfinding/node_map.h"

NodeMap Pathfinder::nodeMap, Pathfinder::connectedNodeMap;

namespace {

constexpr float minDistanceStartPoint = 4.5f;
// Above 1 the search heads for its goal, and gives up the shortest way for a quick answer.
constexpr float heuristicModifier = 2.5f;
// Half the side of the largest square that one node absorbs.
constexpr int maxScalingValue = 2;
constexpr size_t mergesPerFrame = 128, pitLinksPerFrame = 128;
// The tests of links and of open squares are spread over frames too, so that the loading screen never stalls.
constexpr size_t prunesPerFrame = 1024, coarseningsPerFrame = 1024;

// The links that the searches for a way have cast: the nodes stand where they stand, so a roaming or fleeing enemy's
// search asks of many of the links that the searches before it asked of, and while the walls on its layers stay as
// they were, their answers hold.
constinit KeptLines<13> clearLinks;

bool InSight(Vec2 from, Vec2 to, LayerMask layers) {
    return Distance(from, to) <= Pathfinder::maxDistBetweenNodes && Physics::LineIsClear(from, to, layers);
}

// A node for each cell that can be walked on, in a map that spans them alone.
NodeMap WalkableCellsOf(const TileGrid& grid, Vec2 origin) {
    const auto eachWalkable = [&grid](auto visit) {
        grid.ForEachTile([&](const Tile& tile, int row, int col) {
            if (row > 0 && col > 0 && tile.IsFloor() && !tile.obstacle) visit(IntVec2(row, col));
        });
    };
    IntVec2 first(grid.RowCount(), grid.ColCount()), last(-1, -1);
    eachWalkable([&](IntVec2 cell) {
        first = {std::min(first.x, cell.x), std::min(first.y, cell.y)};
        last = {std::max(last.x, cell.x), std::max(last.y, cell.y)};
    });
    NodeMap map(first, IntVec2(std::max(last.x - first.x + 1, 0), std::max(last.y - first.y + 1, 0)));
    eachWalkable([&](IntVec2 cell) { map.Add(cell, origin + CellCenter(cell)); });
    return map;
}

// A diagonal needs both of the cells beside it.
void LinkNeighbours(const NodeMap& map) {
    constexpr IntVec2 steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (Node* node : map.Nodes()) {
        node->connectedNodes.reserve(std::size(steps));
        for (IntVec2 step : steps) {
            Node* other = map.Find(node->cell + step);
            if (other && map.Find(node->cell + IntVec2(step.x, 0)) && map.Find(node->cell + IntVec2(0, step.y)))
                node->connectedNodes.push_back(other);
        }
    }
}

// Links are mutual, so each is tested from its earlier end only.
void PruneBlockedLinks(Node* node, ClearCells& open) {
    std::erase_if(node->connectedNodes, [&](Node* other) {
        const bool blocked = other->cell > node->cell && !open.LineIsClear(node->cell, other->cell) &&
                             !open.CastIsClear(node->coordinate, other->coordinate);
        if (blocked) std::erase(other->connectedNodes, node);
        return blocked;
    });
}

// One pass of thinning, in which nodes absorb those in the square around them and take over their links. Its notes of
// each node are kept on the node, under the pass's number.
class MergePass {
public:
    MergePass(NodeMap& map, int halfSize, ClearCells& open) : map(map), open(open), halfSize(halfSize) {}

    bool IsMarked(Node& node) const { return Notes(node).absorbed; }

    bool HasFullSquare(const Node& centre) const {
        return WalkSquare(centre, [](const Node* node) { return node != nullptr; });
    }

    // Stops at the first node with a link that the centre cannot see.
    void Absorb(Node& centre) {
        for (Node* linked : centre.connectedNodes) Notes(*linked).listedBy = &centre;
        WalkSquare(centre, [&](Node* node) {
            if (!node || node == &centre) return true;
            if (!std::ranges::all_of(node->connectedNodes, [&](Node* linked) { return Sees(*linked, centre); }))
                return false;
            Merge(*node, centre);
            return true;
        });
    }

    void RemoveMarked() {
        for (Node* node : marked) Pathfinder::RemoveNode(*node, map);
    }

private:
    // A node's notes, cleared as this pass first meets it.
    Node& Notes(Node& node) const {
        if (node.thinning != number) {
            node.thinning = number;
            node.absorbed = false;
            node.seenFrom = node.listedBy = nullptr;
        }
        return node;
    }

    // Column by column from the west, each from the south, for as long as `visit` gives true.
    template <class Visit>
    bool WalkSquare(const Node& centre, Visit visit) const {
        for (int east = -halfSize; east <= halfSize; ++east) {
            for (int north = -halfSize; north <= halfSize; ++north) {
                if (!visit(map.Find(centre.cell + IntVec2(-north, east)))) return false;
            }
        }
        return true;
    }

    // The nodes of a square share most of their links, so what a centre has seen is remembered.
    bool Sees(Node& node, const Node& centre) {
        const Node*& lastSeen = Notes(node).seenFrom;
        if (lastSeen != &centre && !InClearSight(node, centre)) return false;
        lastSeen = &centre;
        return true;
    }

    bool InClearSight(const Node& node, const Node& centre) {
        return Distance(node.coordinate, centre.coordinate) <= Pathfinder::maxDistBetweenNodes &&
               (open.LineIsClear(node.cell, centre.cell) || open.CastIsClear(node.coordinate, centre.coordinate));
    }

    // A centre's list is read once as it begins to absorb, rather than searched for each link that it takes over.
    void Merge(Node& node, Node& centre) {
        for (Node* linked : node.connectedNodes) {
            if (linked == &centre || linked == &node) continue;
            if (const Node*& listed = Notes(*linked).listedBy; listed != &centre) {
                centre.connectedNodes.push_back(linked);
                listed = &centre;
            }
            if (!linked->LinksTo(&centre)) linked->connectedNodes.push_back(&centre);
        }
        if (!std::exchange(Notes(node).absorbed, true)) marked.push_back(&node);
    }

    static inline unsigned passCount = 0;
    const unsigned number = ++passCount;
    NodeMap& map;
    ClearCells& open;
    int halfSize;
    std::vector<Node*> marked;
};

void Coarsen(MergePass& pass, Node* node) {
    if (!pass.IsMarked(*node) && pass.HasFullSquare(*node)) pass.Absorb(*node);
}

void DropDanglingLinks(const NodeMap& map) {
    for (Node* node : map.Nodes()) std::erase_if(node->connectedNodes, [&](Node* other) { return !map.Holds(*other); });
}

NodeMap CopyOf(const NodeMap& map) {
    NodeMap copy(map.First(), map.Size());
    for (const Node* node : map.Nodes()) copy.Add(node->cell, node->coordinate);
    for (const Node* node : map.Nodes()) {
        for (const Node* other : node->connectedNodes)
            copy.Find(node->cell)->connectedNodes.push_back(copy.Find(other->cell));
    }
    return copy;
}

void LinkOverPits(Node& node, const NodeMap& map, StillLayers& pits, StillLayers& walls) {
    constexpr int reach = static_cast<int>(Pathfinder::maxDistBetweenNodes);
    // The cells of the square's corners lie further off by far more than any rounding of their centres.
    constexpr float beyondReach = (Pathfinder::maxDistBetweenNodes + 0.01f) * (Pathfinder::maxDistBetweenNodes + 0.01f);
    for (int row = -reach; row <= reach; ++row) {
        for (int col = -reach; col <= reach; ++col) {
            if (static_cast<float>(row * row + col * col) >= beyondReach) continue;
            Node* other = map.Find(node.cell + IntVec2(row, col));
            if (!other || other == &node || (node.LinksTo(other) && other->LinksTo(&node))) continue;
            const Vec2 from = node.coordinate, to = other->coordinate;
            if (Distance(from, to) < Pathfinder::maxDistBetweenNodes && !pits.LineIsClear(from, to) &&
                walls.LineIsClear(from, to)) {
                node.connectedNodes.push_back(other);
                other->connectedNodes.push_back(&node);
            }
        }
    }
}

void RemoveLoneNodes(NodeMap& map) {
    for (Node* node : std::vector(map.Nodes())) {
        if (node->connectedNodes.empty()) map.Remove(*node);
    }
}

// A search that runs from the destination's node towards whoever asks, so that the way back is in walking order.
class Search {
public:
    Search(Node& first, Vec2 goal, LayerMask layers) : goal(goal), layers(layers), current(&first) {
        Reach(first, nullptr, 0);
        first.closed = true;
        for (Node* next : first.connectedNodes) Consider(*next);
    }

    // The first node found that sees the goal.
    const Node* Run() {
        while (!open.empty()) {
            if (InSight(current->coordinate, goal, layers)) return current;
            const auto best = std::ranges::min_element(open, {}, &Node::GetTotalDist);
            current = *best;
            current->closed = true;
            open.erase(best);
            for (Node* next : current->connectedNodes) {
                if (IsClosed(*next) || !Improves(*next)) continue;
                if (clearLinks.IsClear(current->coordinate, next->coordinate, layers)) Consider(*next);
            }
        }
        return nullptr;
    }

private:
    bool IsClosed(const Node& node) const { return node.search == number && node.closed; }

    float CostThroughCurrent(const Node& node) const {
        return current->distToTargetNode + Distance(current->coordinate, node.coordinate);
    }

    // Whether reaching the node from the current one would change anything: a node already reached as cheaply gains
    // nothing, whether or not the link between them is clear, so its link is not cast.
    bool Improves(const Node& node) const {
        return node.search != number || CostThroughCurrent(node) < node.distToTargetNode;
    }

    void Consider(Node& node) {
        const float cost = CostThroughCurrent(node);
        const bool isNew = node.search != number;
        if (isNew) open.push_back(&node);
        if (isNew || cost < node.distToTargetNode) Reach(node, current, cost);
    }

    void Reach(Node& node, Node* from, float cost) const {
        node.search = number;
        node.closed = false;
        node.previousNode = from;
        node.distToTargetNode = cost;
        node.heuristicDist = Distance(node.coordinate, goal) * heuristicModifier;
    }

    static inline unsigned searchCount = 0;
    const unsigned number = ++searchCount;
    Vec2 goal;
    LayerMask layers;
    Node* current;
    std::vector<Node*> open;
};

}  // namespace

Routine Pathfinder::GenerateNodeMap(std::shared_ptr<const TileGrid> tileGrid, Vec2 origin) {
    // A newer build takes the maps over, and frees the nodes that an older one was working on.
    static unsigned latestBuild = 0;
    const unsigned build = ++latestBuild;

    nodeMapGenerated = false;
    // The old maps go before the new ones are made, so that the two are not held at once.
    nodeMap = NodeMap();
    connectedNodeMap = NodeMap();
    nodeMap = WalkableCellsOf(*tileGrid, origin);
    LinkNeighbours(nodeMap);
    {
        ClearCells openOnFoot(nodeMap.First(), nodeMap.Size(), ChaosCollisions::layerAllWallAndObst, origin);
        const std::vector<Node*> cells = nodeMap.Nodes();
        for (size_t index = 0; index < cells.size(); ++index) {
            PruneBlockedLinks(cells[index], openOnFoot);
            if ((index + 1) % prunesPerFrame != 0) continue;
            co_await NextFrame();
            if (build != latestBuild) co_return;
        }
    }
    {
        // Open areas are thinned out by ever smaller squares, each pass over the nodes that the last one left.
        ClearCells open(nodeMap.First(), nodeMap.Size(), ChaosCollisions::layerAll, origin);
        for (int halfSize = maxScalingValue; halfSize >= 1; --halfSize) {
            MergePass pass(nodeMap, halfSize, open);
            const std::vector<Node*> left = nodeMap.Nodes();
            for (size_t index = 0; index < left.size(); ++index) {
                Coarsen(pass, left[index]);
                if ((index + 1) % coarseningsPerFrame != 0) continue;
                co_await NextFrame();
                if (build != latestBuild) co_return;
            }
            pass.RemoveMarked();
        }

        MergePass remainder(nodeMap, maxScalingValue, open);
        std::vector<Node*> nodes = nodeMap.Nodes();
        for (size_t index = 1; index < nodes.size(); ++index) {
            if (remainder.IsMarked(*nodes[index])) continue;
            remainder.Absorb(*nodes[index]);
            if (index % mergesPerFrame == 0) co_await NextFrame();
            if (build != latestBuild) co_return;
        }
        remainder.RemoveMarked();
    }
    co_await NextFrame();
    if (build != latestBuild) co_return;
    DropDanglingLinks(nodeMap);
    co_await NextFrame();
    if (build != latestBuild) co_return;

    connectedNodeMap = CopyOf(nodeMap);
    const std::vector<Node*> nodes = connectedNodeMap.Nodes();
    co_await NextFrame();
    StillLayers pits(ChaosCollisions::layerPit), walls(ChaosCollisions::layerAllWall);
    for (size_t index = 1; index < nodes.size() && build == latestBuild; ++index) {
        LinkOverPits(*nodes[index], connectedNodeMap, pits, walls);
        if (index % pitLinksPerFrame == 0) co_await NextFrame();
    }
    if (build != latestBuild) co_return;
    RemoveLoneNodes(nodeMap);
    RemoveLoneNodes(connectedNodeMap);
    nodeMapGenerated = true;
}

std::optional<Pathfinder::PathObject> Pathfinder::GetPath(NodeMap& givenMap, Vec2 start, Vec2 end,
                                                          LayerMask layerMask) {
    Node* nearEnd = GetClosestNode(end, givenMap, layerMask);
    const Node* node = nearEnd ? Search(*nearEnd, start, layerMask).Run() : nullptr;
    if (!node) return std::nullopt;
    PathObject path{{}, node->distToTargetNode};
    for (; node; node = node->previousNode) path.pathVecList.push_back(node->coordinate);
    path.pathVecList.push_back(end);
    return path;
}

Node* Pathfinder::GetClosestNode(Vec2 position, const NodeMap& givenMap, LayerMask layerMask) {
    Node* closest = nullptr;
    float minDist = Math::Infinity;
    for (Node* node : givenMap.Nodes()) {
        const float distance = Distance(position, node->coordinate);
        if (distance >= minDist || !InSight(position, node->coordinate, layerMask)) continue;
        closest = node;
        minDist = distance;
        if (minDist < minDistanceStartPoint) break;
    }
    return closest;
}

void Pathfinder::RemoveNode(Node& node, NodeMap& givenMap) {
    if (!givenMap.Holds(node)) return;
    for (Node* other : node.connectedNodes) std::erase(other->connectedNodes, &node);
    givenMap.Remove(node);
}
