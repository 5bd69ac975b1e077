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

bool ClearCells::LineIsClear(IntVec2 from, IntVec2 to) {
    Refresh();
    const IntVec2 first(std::min(from.x, to.x), std::min(from.y, to.y));
    const IntVec2 last(std::max(from.x, to.x), std::max(from.y, to.y));
    for (int row = first.x; row <= last.x; ++row) {
        for (int col = first.y; col <= last.y; ++col) {
            if (!IsClear({row, col})) return false;
        }
    }
    return true;
}

bool ClearCells::IsClear(IntVec2 cell) {
    const IntVec2 at = cell - first;
    if (!cells.InBounds(at.x, at.y)) return false;
    // The centre of a cell, or of a block, at (row, column) lies at (column, -row) from the top left, and a half on.
    const auto centerOf = [this](float row, float col) { return origin + Vec2(col + 0.5f, -row - 0.5f); };
    constexpr float middle = (blockSize - 1) * 0.5f;
    const IntVec2 block(at.x / blockSize, at.y / blockSize);
    const IntVec2 blockStart(first.x + block.x * blockSize, first.y + block.y * blockSize);
    if (Asked(blocks(block.x, block.y),
              centerOf(static_cast<float>(blockStart.x) + middle, static_cast<float>(blockStart.y) + middle),
              blockReach))
        return true;
    return Asked(cells(at.x, at.y), centerOf(static_cast<float>(cell.x), static_cast<float>(cell.y)), cellReach);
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
        cells = Grid<Mark>(cells.RowCount(), cells.ColCount());
        blocks = Grid<Mark>(blocks.RowCount(), blocks.ColCount());
        round = 0;
    }
    ++round;
}
