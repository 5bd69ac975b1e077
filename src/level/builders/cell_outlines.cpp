#include "level/builders/cell_outlines.h"
#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"

namespace {

// East, south, west, north; and the cell that lies ahead on the left of a corner in each. The next one is on the right.
constexpr IntVec2 headings[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr IntVec2 aheadOnLeft[] = {{-1, 0}, {0, 0}, {0, -1}, {-1, -1}};
constexpr int east = 0;

bool IsSet(const BoolGrid& cells, IntVec2 cell) { return cells.InBounds(cell.x, cell.y) && cells(cell.x, cell.y); }

// Walks from a cell's top left corner, with the area on the right.
std::vector<Vec2> Trace(const BoolGrid& cells, IntVec2 start, BoolGrid& topIsTraced) {
    std::vector<Vec2> outline;
    IntVec2 corner = start;
    int heading = east;
    do {
        if (heading == east) topIsTraced(corner.x, corner.y) = true;
        corner = corner + headings[heading];
        const int toRight = (heading + 1) % 4, toLeft = (heading + 3) % 4;
        const int next = !IsSet(cells, corner + aheadOnLeft[toRight])  ? toRight
                         : IsSet(cells, corner + aheadOnLeft[heading]) ? toLeft
                                                                       : heading;
        if (std::exchange(heading, next) != next) outline.push_back(CellCorner(corner));
    } while (corner != start || heading != east);
    return outline;
}

}  // namespace

std::vector<std::vector<Vec2>> TraceOutlines(const BoolGrid& cells) {
    return TraceOutlines(cells, {0, 0}, {cells.RowCount(), cells.ColCount()});
}

std::vector<std::vector<Vec2>> TraceOutlines(const BoolGrid& cells, IntVec2 first, IntVec2 end) {
    std::vector<std::vector<Vec2>> outlines;
    BoolGrid topIsTraced(cells.RowCount(), cells.ColCount());
    for (int row = std::max(first.x, 0); row < std::min(end.x, cells.RowCount()); ++row) {
        for (int col = std::max(first.y, 0); col < std::min(end.y, cells.ColCount()); ++col) {
            if (cells(row, col) && !IsSet(cells, {row - 1, col}) && !topIsTraced(row, col))
                outlines.push_back(Trace(cells, {row, col}, topIsTraced));
        }
    }
    return outlines;
}
