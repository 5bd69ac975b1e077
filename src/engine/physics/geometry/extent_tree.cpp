/*
 * Keeps item numbers in a Box2D dynamic tree and collects those whose padded boxes a search meets.
 * The number itself travels in the tree's user data pointer, which is never dereferenced. Both
 * searches hand the tree a Collector, which turns the pointer back into a number and appends it.
 */
#include "engine/physics/geometry/extent_tree.h"
#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>

namespace {

struct Collector {
    bool QueryCallback(int node) {
        items.push_back(static_cast<int>(reinterpret_cast<intptr_t>(tree.GetUserData(node))));
        // True keeps the query going past the first hit.
        return true;
    }
    float RayCastCallback(const b2RayCastInput& ray, int node) {
        QueryCallback(node);
        // The unchanged fraction leaves the ray at its full length; zero would end the cast at
        // this node.
        return ray.maxFraction;
    }

    const b2DynamicTree& tree;
    std::vector<int>& items;
};

b2AABB ToBox(const Extent& extent) { return {{extent.min.x, extent.min.y}, {extent.max.x, extent.max.y}}; }

}  // namespace

ExtentTree::ExtentTree() : tree(std::make_unique<b2DynamicTree>()) {}

ExtentTree::ExtentTree(ExtentTree&&) noexcept = default;
ExtentTree& ExtentTree::operator=(ExtentTree&&) noexcept = default;
ExtentTree::~ExtentTree() = default;

int ExtentTree::Add(int item, const Extent& extent) {
    return tree->CreateProxy(ToBox(extent), reinterpret_cast<void*>(static_cast<intptr_t>(item)));
}

void ExtentTree::Remove(int node) { tree->DestroyProxy(node); }

Extent ExtentTree::Padded(int node) const {
    const b2AABB& box = tree->GetFatAABB(node);
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

void ExtentTree::Find(const Extent& extent, std::vector<int>& items) const {
    Collector collector{*tree, items};
    tree->Query(&collector, ToBox(extent));
}

void ExtentTree::Find(const Sweep& sweep, std::vector<int>& items) const {
    // The tree casts a line without width, and needs it to have a length, so a thick or still
    // sweep searches the box around both its ends.
    if (sweep.radius > 0.0f || sweep.origin == sweep.End()) {
        return Find(Extent::Around(sweep.origin, sweep.radius).Joined(Extent::Around(sweep.End(), sweep.radius)),
                    items);
    }
    Collector collector{*tree, items};
    const Vec2 end = sweep.End();
    tree->RayCast(&collector, {{sweep.origin.x, sweep.origin.y}, {end.x, end.y}, 1.0f});
}
