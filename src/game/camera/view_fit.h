#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/vector.h"
#include "ui/hud/clear_of_hud.h"

// Where the camera may stand so that what it keeps in sight stays clear of the interface at the screen's edges. It is
// reckoned in the moves of what the screen shows, in screen pixels (x across, y up), from where it is drawn now: a
// body is clear after a move if it then stands on the screen and meets no box or on-screen control. One box rules out
// a rectangle of moves, those that would bring the body onto it; what is left is a union of rectangles, so a body can
// be kept clear of a panel that hangs from the top by going below it or slipping out of its column to either side.
namespace ViewFit {

// The point of `area` nearest to `point`.
Vec2 NearestIn(const Rect& area, Vec2 point);

// Whether any of `parts` holds `move`, and of the moves that they hold the nearest to `to` and the part that holds it,
// as a set of moves made of them answers (below), for a set kept as a plain list of its parts.
bool AnyHolds(std::span<const Rect> parts, Vec2 move);
Vec2 NearestOf(std::span<const Rect> parts, Vec2 to, const Rect** part = nullptr);

// A set of moves: a union of closed rectangles.
struct Moves {
    std::vector<Rect> parts;

    // Every move the camera could make, and none.
    static Moves Any();
    bool Empty() const { return parts.empty(); }
    bool Contains(Vec2 move) const;
    // Keeps those within `bounds`.
    void Within(const Rect& bounds);
    // Takes out those strictly between `low` and `high`.
    void Without(Vec2 low, Vec2 high);
    // Of its moves, the nearest to `to`, and the part that holds it; `to` itself, and no part, where it has none.
    Vec2 Nearest(Vec2 to, const Rect** part = nullptr) const;
    // The shortest way from `from`, which it holds, to `to` that stays within it, going from part to part: the
    // nearest point that each part shares with the one before, as it is entered, and last `to` itself; `to` alone
    // where both lie in one part, and nothing where no such way joins them.
    std::vector<Vec2> Route(Vec2 from, Vec2 to) const;
    // Where to head next on that way: its first point, and `to` where no such way joins them.
    Vec2 Toward(Vec2 from, Vec2 to) const;
};

// Where a walk of `length` from `from` through the points of `route` in turn ends, at the last at most.
Vec2 Along(Vec2 from, std::span<const Vec2> route, float length);

struct Interface {
    std::span<const Rect> boxes;
    std::span<const ClearOfHud::Disc> discs;
    Rect screen;
};

// How a body is kept clear: wholly on the screen and off the interface; likewise, but reckoned in its own column, off
// what stands above or below it there, as a player or a boss whom the camera does not carry out beside a bar, nor under
// what stands beside it; likewise
// in its column but kept on the screen only up and down, as the floor's edge, which runs on beyond the view across; or
// only off the interface, free to leave the screen at an edge where nothing stands, as a way that the players walk
// away from.
enum class Keep { inSight, inColumn, upAndDown, offTheInterface };

// Narrows `moves` to those that keep `body` clear.
void Clear(Moves& moves, const Rect& body, const Interface& hud, Keep keep);

// What the camera keeps clear, one group after the other.
struct Group {
    std::vector<Rect> bodies;
    Keep keep = Keep::inSight;
    // How many pixels short of clear a group may stay and still hold the camera; further, it is let go.
    float reach = 0;
    // The furthest the camera moves for it, in pixels along each axis, from where it would stand for those before.
    Vec2 most{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    // Where it is held short of clear, it is kept so at least as far as that allows, if it can be.
    std::optional<Keep> held;
    // Kept out from under the interface along with it, wherever it is kept clear: what a move for it would otherwise
    // bring under a panel, as a way that lies below the screen under a way that the camera lowers the view for.
    std::vector<Rect> alongside;
    // What it is kept clear of, where that is more than what all are, as the corner map for the ways.
    const Interface* against = nullptr;
};

struct Fit {
    Moves keep;               // where the camera may stand; empty where even the first group cannot be kept clear
    Moves first;              // where it may stand for the first group alone
    int kept = 0;             // the groups kept wholly clear
    uint64_t keptGroups = 0;  // which, by their places among the first 64
};

// The first group is kept clear wherever it can be. Each group after it is kept clear as well where that leaves all
// before it clear; where it cannot be, the camera keeps as near to that as those before allow and looks no further,
// unless the group would still stay more than its reach short: then it is let go, so as not to hold the players at the
// screen's edge for nothing, though it is still kept as it is held wherever that can be. Where the camera would stand
// for those before is the move nearest to `wanted`.
Fit Fitting(std::span<const Group> groups, const Interface& hud, Vec2 wanted = {});

}  // namespace ViewFit
