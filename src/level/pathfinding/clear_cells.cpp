#include "level/pathfinding/clear_cells.h"

#include <algorithm>
#include <limits>

#include "engine/physics/physics.h"
#include "engine/scene/clock.h"

namespace {

// Past the corners of a cell, by a margin that no rounding of a cast can cross. Every point of the rectangle between
// two cells' centres lies within half a diagonal of one of the centres in it.
constexpr float cellReach = 0.75f;
// The circle around a block that holds every cell's.
constexpr float blockReach = (ClearCells::blockSize - 1) * 0.5f * 1.4142136f + cellReach;

constexpr uint16_t notClear = 1;

}  // namespace

ClearCells::ClearCells(IntVec2 first, IntVec2 size, LayerMask layers, Vec2 origin)
    : layers(layers),
      first(first),
      origin(origin),
      cells(size.x, size.y),
      blocks((size.x + blockSize - 1) / blockSize, (size.y + blockSize - 1) / blockSize) {}

// Block by block: the cells of a clear block need no question of their own.
bool ClearCells::LineIsClear(IntVec2 from, IntVec2 to) {
    Refresh();
    const IntVec2 low = IntVec2(std::min(from.x, to.x), std::min(from.y, to.y)) - first;
    const IntVec2 high = IntVec2(std::max(from.x, to.x), std::max(from.y, to.y)) - first;
    if (!cells.InBounds(low) || !cells.InBounds(high)) return false;
    for (int blockRow = low.x / blockSize; blockRow <= high.x / blockSize; ++blockRow) {
        for (int blockCol = low.y / blockSize; blockCol <= high.y / blockSize; ++blockCol) {
            if (BlockIsClear({blockRow, blockCol})) continue;
            const IntVec2 start(std::max(low.x, blockRow * blockSize), std::max(low.y, blockCol * blockSize));
            const IntVec2 end(std::min(high.x, blockRow * blockSize + blockSize - 1),
                              std::min(high.y, blockCol * blockSize + blockSize - 1));
            for (int row = start.x; row <= end.x; ++row) {
                for (int col = start.y; col <= end.y; ++col) {
                    if (!CellIsClear({row, col})) return false;
                }
            }
        }
    }
    return true;
}

// The centre of a cell, or of a block, at (row, column) of the grid lies at (column, -row) from its top left, and a
// half on.
Vec2 ClearCells::CenterOf(float row, float col) const { return origin + Vec2(col + 0.5f, -row - 0.5f); }

bool ClearCells::BlockIsClear(IntVec2 block) {
    constexpr float middle = (blockSize - 1) * 0.5f;
    const IntVec2 start = first + IntVec2(block.x * blockSize, block.y * blockSize);
    return Asked(blocks(block.x, block.y),
                 CenterOf(static_cast<float>(start.x) + middle, static_cast<float>(start.y) + middle), blockReach);
}

bool ClearCells::CellIsClear(IntVec2 at) {
    const IntVec2 cell = first + at;
    return Asked(cells(at.x, at.y), CenterOf(static_cast<float>(cell.x), static_cast<float>(cell.y)), cellReach);
}

bool ClearCells::Asked(Mark& mark, Vec2 center, float radius) {
    if (mark >> 1 != round)
        mark = static_cast<Mark>(round << 1 | (Physics::OverlapCircle(center, radius, layers) ? notClear : 0));
    return (mark & notClear) == 0;
}

void ClearCells::Refresh() {
    if (Time::Frame() == frame && Time::Step() == step) return;
    frame = Time::Frame();
    step = Time::Step();
    if (round == std::numeric_limits<Mark>::max() >> 1) {
        cells.Clear();
        blocks.Clear();
        round = 0;
    }
    ++round;
}
