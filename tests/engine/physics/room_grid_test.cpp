#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/extent_tree.h"
#include "engine/physics/geometry/room_grid.h"

namespace {

std::vector<int> Sorted(std::vector<int> items) {
    std::ranges::sort(items);
    return items;
}

Vec2 Somewhere(Rng& rng, float reach) { return {rng.Range(-reach, reach), rng.Range(-reach, reach)}; }

}  // namespace

// The index's groves moved from a tree to the grid on the promise that the grid finds what the tree found, with the
// same rooms: a crowd of small rooms that come and go, a few that span many cells, searches small and endless, and
// casts along lines and of circles.
TEST(RoomGrids, FindWhatTheTreeFinds) {
    Rng rng(23);
    RoomGrid grid;
    ExtentTree tree;
    struct Held {
        int gridNode, treeNode;
    };
    std::vector<Held> held(400, {-1, -1});
    const auto expectSame = [&](const auto& probe) {
        std::vector<int> fromGrid, fromTree;
        grid.Find(probe, fromGrid);
        tree.Find(probe, fromTree);
        ASSERT_EQ(Sorted(fromGrid), Sorted(fromTree));
    };
    for (int round = 0; round < 3000; ++round) {
        const int item = rng.Range(0, static_cast<int>(held.size()));
        Held& each = held[item];
        if (each.gridNode >= 0) {
            grid.Remove(each.gridNode);
            tree.Remove(each.treeNode);
            each = {-1, -1};
        } else {
            const Vec2 min = Somewhere(rng, 60.0f);
            // One in forty spans a good part of the floor.
            const float most = rng.Range(0, 40) == 0 ? 80.0f : 5.0f;
            const Extent extent{min, min + Vec2(rng.Range(0.0f, most), rng.Range(0.0f, most))};
            each = {grid.Add(item, extent), tree.Add(item, extent)};
            const Extent room = grid.Padded(each.gridNode), treeRoom = tree.Padded(each.treeNode);
            ASSERT_EQ(room.min, treeRoom.min);
            ASSERT_EQ(room.max, treeRoom.max);
        }
        const Vec2 from = Somewhere(rng, 70.0f);
        expectSame(Extent{from, from + Vec2(rng.Range(0.0f, 12.0f), rng.Range(0.0f, 12.0f))});
        // Touching at an edge counts.
        if (each.gridNode >= 0) expectSame(Extent{grid.Padded(each.gridNode).max, grid.Padded(each.gridNode).max});
        if (round % 50 == 0) expectSame(Extent{{-1e30f, -1e30f}, {1e30f, 1e30f}});
        if (round % 50 == 25) expectSame(Extent{from + Vec2(3.0f, 3.0f), from});
        const Vec2 to = Somewhere(rng, 70.0f);
        const float length = Distance(from, to);
        expectSame(Sweep{from, (to - from) / length, length, 0.0f});
        expectSame(Sweep{from, (to - from) / length, length * 0.1f, rng.Range(0.0f, 2.0f)});
    }
}
