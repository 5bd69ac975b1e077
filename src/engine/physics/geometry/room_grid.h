#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/geometry/convex.h"

// Finds numbered items by where they are, as ExtentTree does, and gives each the same room around its extent: the
// items that an extent meets are the same, in another order. It files each room in the square cells of a grid that
// the room covers, so that filing and taking out a room read and write those few cells, however many items there are,
// where a tree walked down its levels and balanced them back up. A room that covers many cells, as a floor's walls
// do, is kept apart and met by every search.
class RoomGrid {
public:
    // Returns the item's node.
    int Add(int item, const Extent& extent);
    void Remove(int node);
    // The extent that the node was given, and a margin.
    Extent Padded(int node) const { return nodes[node].room; }

    // These append to `items`: of a sweep, those whose rooms meet its path.
    void Find(const Extent& extent, std::vector<int>& items) const;
    void Find(const Sweep& sweep, std::vector<int>& items) const;

private:
    struct Cells {
        int fromX, fromY, toX, toY;
        int64_t Count() const { return (int64_t{toX} - fromX + 1) * (int64_t{toY} - fromY + 1); }
    };
    // What a cell holds of an item: enough to test it without reading the item's node.
    struct Member {
        Extent room;
        int item;
        int node;
    };
    // A room in more cells than this is kept apart.
    static constexpr int mostCells = 8;
    struct Node {
        Extent room;
        int item = -1;
        bool wide = false;
        // Where it lies among the members of each cell that it covers, row by row, or of `wide`: a room is taken out
        // of a crowded cell without a search.
        std::array<int, mostCells> places{};
    };
    struct Slot {
        uint64_t key = 0;
        int cell = -1;
    };

    static Cells CellsOf(const Extent& extent);
    // Takes the member at `place` out of `members`, and tells the one moved into its place where it now lies.
    void Drop(std::vector<Member>& members, int place, int x, int y);
    static uint64_t KeyOf(int x, int y) { return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(y); }
    // The number of a cell in `cells`, or -1 where nothing was ever filed in it.
    int CellAt(int x, int y) const;
    std::vector<Member>& MakeCell(int x, int y);
    size_t FirstSlot(uint64_t key) const;
    void Place(const Slot& slot);
    // Calls `found` once for each member whose room may meet `extent`, each item once.
    template <class Found>
    void Visit(const Extent& extent, Found found) const;

    std::vector<Node> nodes;
    std::vector<int> freeNodes;
    std::vector<std::vector<Member>> cells;
    std::vector<Slot> slots;  // An open table of the cells by their place, a power of two long.
    std::vector<Member> wide;
};
