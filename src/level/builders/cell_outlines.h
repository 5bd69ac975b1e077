#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "core/grid_types.h"
#include "level/grid/grid.h"

struct Vec2;

// The closed lines around the set cells of a grid, in the grid's space: one for each area and one for each hole, with
// a point at each corner only.
std::vector<std::vector<Vec2>> TraceOutlines(const BoolGrid& cells);
// The same where every set cell lies from `first` up to `end`, which spares looking at the rest.
std::vector<std::vector<Vec2>> TraceOutlines(const BoolGrid& cells, IntVec2 first, IntVec2 end);

// The smallest rectangle, from `first` up to `end`, that holds every cell added.
struct CellBounds {
    void Add(IntVec2 cell) {
        first = {std::min(first.x, cell.x), std::min(first.y, cell.y)};
        end = {std::max(end.x, cell.x + 1), std::max(end.y, cell.y + 1)};
    }

    IntVec2 first{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    IntVec2 end{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
};
