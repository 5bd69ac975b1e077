#pragma once

#include <vector>

#include "level/grid/grid.h"

// The closed lines around the set cells of a grid, in the grid's space: one for each area and one for each hole, with
// a point at each corner only.
std::vector<std::vector<Vec2>> TraceOutlines(const BoolGrid& cells);
