#pragma once

#include <deque>

#include "engine/base/vector.h"

// A way on foot over half-unit cells, found by asking the physics what is in the way now. It crosses a pit only where
// it must, and only one that a dash carries it over, goes through whatever can be smashed, and round the teleporters,
// giving them a wide berth where it can.
class Route {
public:
    // Ends within `reach` of the goal or, failing that, as near as the search came. False in the second case.
    bool Plan(Vec2 from, Vec2 goal, float reach);
    // How far there is still to walk.
    float Length() const;
    // Where to head from here; zero at the end.
    Vec2 Heading(Vec2 position);
    // Whether something other than walking, such as a teleporter, has carried the walker off the way, which then
    // leads from somewhere else.
    bool Lost(Vec2 position) const;
    // Whether a walker that stood there would be carried off by a teleporter.
    static bool TouchesATeleporter(Vec2 position);

private:
    std::deque<Vec2> points;
};
