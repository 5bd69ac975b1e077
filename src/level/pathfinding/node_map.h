#pragma once

#include <deque>
#include <vector>

#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"

// A waypoint at the centre of a cell.
struct Node {
    float GetTotalDist() const { return distToTargetNode + heuristicDist; }
    bool LinksTo(const Node* other) const { return std::ranges::find(connectedNodes, other) != connectedNodes.end(); }

    IntVec2 cell;
    Vec2 coordinate;
    std::vector<Node*> connectedNodes;

    // Notes of the search numbered `search`.
    unsigned search = 0;
    bool closed = false;
    float distToTargetNode = 0, heuristicDist = 0;
    Node* previousNode = nullptr;

    // Notes of the pass of thinning numbered `thinning`, as the map is made.
    unsigned thinning = 0;
    bool absorbed = false;
    const Node* seenFrom = nullptr;  // The last centre found to see it.
    const Node* listedBy = nullptr;  // The centre whose links include it.
};

// The nodes of the cells of a rectangle, from `first` on, in row-major order. A removed node can still be read through
// the links that are left to it.
class NodeMap {
public:
    NodeMap() = default;
    NodeMap(IntVec2 first, IntVec2 size) : first(first), byCell(size.x, size.y) {}
    NodeMap(NodeMap&&) = default;
    NodeMap& operator=(NodeMap&&) = default;

    // Cells must come in row-major order.
    Node& Add(IntVec2 cell, Vec2 coordinate) {
        Node& node = storage.emplace_back(Node{cell, coordinate});
        nodes.push_back(byCell(cell.x - first.x, cell.y - first.y) = &node);
        return node;
    }
    void Remove(const Node& node) {
        byCell(node.cell.x - first.x, node.cell.y - first.y) = nullptr;
        hasGaps = true;
    }

    Node* Find(IntVec2 cell) const {
        const IntVec2 at = cell - first;
        return byCell.InBounds(at.x, at.y) ? byCell(at.x, at.y) : nullptr;
    }
    bool Holds(const Node& node) const { return Find(node.cell) == &node; }
    const std::vector<Node*>& Nodes() const {
        if (std::exchange(hasGaps, false)) std::erase_if(nodes, [this](const Node* node) { return !Holds(*node); });
        return nodes;
    }

    IntVec2 First() const { return first; }
    IntVec2 Size() const { return {byCell.RowCount(), byCell.ColCount()}; }

private:
    std::deque<Node> storage;
    IntVec2 first;
    Grid<Node*> byCell;
    mutable std::vector<Node*> nodes;
    mutable bool hasGaps = false;
};
