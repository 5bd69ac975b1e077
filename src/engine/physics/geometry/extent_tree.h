#pragma once

#include <memory>
#include <vector>

#include "engine/physics/geometry/convex.h"

class b2DynamicTree;

// Finds numbered items by where they are. It errs on the generous side: callers test what it finds.
class ExtentTree {
public:
    ExtentTree();
    ExtentTree(ExtentTree&&) noexcept;
    ExtentTree& operator=(ExtentTree&&) noexcept;
    ~ExtentTree();

    // Returns the item's node.
    int Add(int item, const Extent& extent);
    void Remove(int node);
    // The extent that the node was given, and a margin.
    Extent Padded(int node) const;

    // These append to `items`.
    void Find(const Extent& extent, std::vector<int>& items) const;
    void Find(const Sweep& sweep, std::vector<int>& items) const;

private:
    std::unique_ptr<b2DynamicTree> tree;
};
