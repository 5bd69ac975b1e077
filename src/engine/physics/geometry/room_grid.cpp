#include "engine/physics/geometry/room_grid.h"
#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A shot's room, its own bounds stretched the way it flies, covers two to four cells.
constexpr float cellSide = 4.0f;
constexpr float perCell = 1.0f / cellSide;
// What the tree adds around each extent, as rooms are compared with what the tree gave before.
constexpr float margin = 0.1f;

int CellIndex(float at) {
    constexpr float reach = 1 << 28;
    const float scaled = std::floor(at * perCell);
    // Far out, and not a number, stay in the grid's range, in an order that keeps overlapping extents in one cell.
    if (!(scaled > -reach)) return -(1 << 28);
    return scaled < reach ? static_cast<int>(scaled) : 1 << 28;
}

// As the tree tests its nodes: rooms that touch at an edge meet.
bool Meet(const Extent& a, const Extent& b) {
    const Vec2 d1 = b.min - a.max, d2 = a.min - b.max;
    return !(d1.x > 0.0f || d1.y > 0.0f || d2.x > 0.0f || d2.y > 0.0f);
}

}  // namespace

RoomGrid::Cells RoomGrid::CellsOf(const Extent& extent) {
    return {CellIndex(extent.min.x), CellIndex(extent.min.y), CellIndex(extent.max.x), CellIndex(extent.max.y)};
}

size_t RoomGrid::FirstSlot(uint64_t key) const { return (key * 0x9E3779B97F4A7C15u) >> 40 & (slots.size() - 1); }

int RoomGrid::CellAt(int x, int y) const {
    if (slots.empty()) return -1;
    const uint64_t key = KeyOf(x, y);
    for (size_t at = FirstSlot(key);; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at].cell < 0 || slots[at].key == key) return slots[at].cell;
    }
}

std::vector<RoomGrid::Member>& RoomGrid::MakeCell(int x, int y) {
    if (const int cell = CellAt(x, y); cell >= 0) return cells[cell];
    // Kept at most half full.
    if ((cells.size() + 1) * 2 > slots.size()) {
        const std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(std::max<size_t>(64, slots.size() * 2)));
        for (const Slot& slot : old) {
            if (slot.cell >= 0) Place(slot);
        }
    }
    Place({KeyOf(x, y), static_cast<int>(cells.size())});
    return cells.emplace_back();
}

void RoomGrid::Place(const Slot& slot) {
    size_t at = FirstSlot(slot.key);
    while (slots[at].cell >= 0) at = (at + 1) & (slots.size() - 1);
    slots[at] = slot;
}

int RoomGrid::Add(int item, const Extent& extent) {
    const Vec2 around(margin, margin);
    const Extent room{extent.min - around, extent.max + around};
    int node = static_cast<int>(nodes.size());
    if (freeNodes.empty()) {
        nodes.emplace_back();
    } else {
        node = freeNodes.back();
        freeNodes.pop_back();
    }
    const Cells span = CellsOf(room);
    // So is one turned inside out, which the tree would still find wherever its corners lie about a search.
    const bool apart = span.toX < span.fromX || span.toY < span.fromY || span.Count() > mostCells;
    Node& filed = nodes[node];
    filed.room = room;
    filed.item = item;
    filed.wide = apart;
    if (apart) {
        filed.places[0] = static_cast<int>(wide.size());
        wide.push_back({room, item, node});
        return node;
    }
    int place = 0;
    for (int y = span.fromY; y <= span.toY; ++y) {
        for (int x = span.fromX; x <= span.toX; ++x) {
            std::vector<Member>& members = MakeCell(x, y);
            filed.places[place++] = static_cast<int>(members.size());
            members.push_back({room, item, node});
        }
    }
    return node;
}

void RoomGrid::Drop(std::vector<Member>& members, int place, int x, int y) {
    const Member last = members.back();
    members.pop_back();
    if (place == static_cast<int>(members.size())) return;
    members[place] = last;
    Node& moved = nodes[last.node];
    if (moved.wide) {
        moved.places[0] = place;
    } else {
        const Cells own = CellsOf(last.room);
        moved.places[(y - own.fromY) * (own.toX - own.fromX + 1) + (x - own.fromX)] = place;
    }
}

void RoomGrid::Remove(int node) {
    const Node gone = nodes[node];
    if (gone.wide) {
        Drop(wide, gone.places[0], 0, 0);
    } else {
        const Cells span = CellsOf(gone.room);
        int place = 0;
        for (int y = span.fromY; y <= span.toY; ++y) {
            for (int x = span.fromX; x <= span.toX; ++x) Drop(cells[CellAt(x, y)], gone.places[place++], x, y);
        }
    }
    nodes[node] = {};
    freeNodes.push_back(node);
}

template <class Found>
void RoomGrid::Visit(const Extent& extent, Found found) const {
    for (const Member& member : wide) {
        if (Meet(member.room, extent)) found(member);
    }
    // A search turned inside out meets the rooms that span it from one corner to the other.
    Cells span = CellsOf(extent);
    if (span.toX < span.fromX) std::swap(span.fromX, span.toX);
    if (span.toY < span.fromY) std::swap(span.fromY, span.toY);
    // A member that covers several cells is taken in the first of them that the search covers too, which always holds
    // it, as cells never come before another along an axis where their extents do not.
    if (span.Count() <= static_cast<int64_t>(cells.size())) {
        for (int y = span.fromY; y <= span.toY; ++y) {
            for (int x = span.fromX; x <= span.toX; ++x) {
                const int cell = CellAt(x, y);
                if (cell < 0) continue;
                for (const Member& member : cells[cell]) {
                    if (!Meet(member.room, extent)) continue;
                    const Cells own = CellsOf(member.room);
                    if (x == std::max(own.fromX, span.fromX) && y == std::max(own.fromY, span.fromY)) found(member);
                }
            }
        }
        return;
    }
    // A search wider than there are cells reads them all instead.
    for (const Slot& slot : slots) {
        if (slot.cell < 0) continue;
        const auto x = static_cast<int>(static_cast<int32_t>(slot.key >> 32));
        const auto y = static_cast<int>(static_cast<int32_t>(slot.key));
        for (const Member& member : cells[slot.cell]) {
            if (!Meet(member.room, extent)) continue;
            const Cells own = CellsOf(member.room);
            if (x == std::max(own.fromX, span.fromX) && y == std::max(own.fromY, span.fromY)) found(member);
        }
    }
}

void RoomGrid::Find(const Extent& extent, std::vector<int>& items) const {
    Visit(extent, [&items](const Member& member) { items.push_back(member.item); });
}

// The rooms that the tree's cast would find: those that meet the bounds of the segment and that the line through it
// does not pass by.
void RoomGrid::Find(const Sweep& sweep, std::vector<int>& items) const {
    const Vec2 end = sweep.End();
    if (sweep.radius > 0.0f || sweep.origin == end) {
        return Find(Extent::Around(sweep.origin, sweep.radius).Joined(Extent::Around(end, sweep.radius)), items);
    }
    const Vec2 path = end - sweep.origin;
    Vec2 along = path;
    if (const float length = std::sqrt(along.x * along.x + along.y * along.y); length >= 1.19209290e-7f) {
        const float inverse = 1.0f / length;
        along.x *= inverse;
        along.y *= inverse;
    }
    const Vec2 across(-1.0f * along.y, 1.0f * along.x);
    const Vec2 acrossSize(std::abs(across.x), std::abs(across.y));
    const Vec2 reached = sweep.origin + path * 1.0f;
    const Extent bounds{{std::min(sweep.origin.x, reached.x), std::min(sweep.origin.y, reached.y)},
                        {std::max(sweep.origin.x, reached.x), std::max(sweep.origin.y, reached.y)}};
    Visit(bounds, [&](const Member& member) {
        const Vec2 center = (member.room.min + member.room.max) * 0.5f;
        const Vec2 half = (member.room.max - member.room.min) * 0.5f;
        const Vec2 offset = sweep.origin - center;
        const float separation =
            std::abs(across.x * offset.x + across.y * offset.y) - (acrossSize.x * half.x + acrossSize.y * half.y);
        if (separation <= 0.0f) items.push_back(member.item);
    });
}
