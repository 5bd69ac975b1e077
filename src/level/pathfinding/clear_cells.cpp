#include "level/pathfinding/clear_cells.h"
#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "engine/physics/still_layers.h"
#include "engine/scene/layer.h"

#include <algorithm>
#include <utility>

namespace {

// Past the corners of a cell, by a margin that no rounding of a cast can cross. Every point of the rectangle between
// two cells' centres lies within half a diagonal of one of the centres in it.
constexpr float cellReach = 0.75f;
// The circle around a block that holds every cell's.
constexpr float blockReach = (ClearCells::blockSize - 1) * 0.5f * 1.4142136f + cellReach;

}  // namespace

ClearCells::ClearCells(IntVec2 first, IntVec2 size, LayerMask layers, Vec2 origin)
    : still(layers),
      first(first),
      origin(origin),
      rows(size.x),
      cols(size.y),
      wordsPerRow((size.y + wordBits - 1) / wordBits),
      blockCols((size.y + blockSize - 1) / blockSize),
      known(static_cast<size_t>(rows) * wordsPerRow),
      notClear(known.size()),
      blocks(static_cast<size_t>((rows + blockSize - 1) / blockSize) * blockCols) {}

ClearCells::Word ClearCells::Bits(int word, int fromCol, int toCol) {
    const int low = std::max(fromCol - word * wordBits, 0), high = std::min(toCol - word * wordBits, wordBits - 1);
    const Word upTo = high == wordBits - 1 ? ~Word{0} : (Word{1} << (high + 1)) - 1;
    return upTo & ~((Word{1} << low) - 1);
}

// What is known to be not clear ends the question at once; the rest is learnt row by row.
bool ClearCells::LineIsClear(IntVec2 from, IntVec2 to) {
    Refresh();
    const IntVec2 low = IntVec2(std::min(from.x, to.x), std::min(from.y, to.y)) - first;
    const IntVec2 high = IntVec2(std::max(from.x, to.x), std::max(from.y, to.y)) - first;
    if (low.x < 0 || low.y < 0 || high.x >= rows || high.y >= cols) return false;
    Word blocked = 0, unknown = 0;
    for (int word = low.y / wordBits; word <= high.y / wordBits; ++word) {
        const Word wanted = Bits(word, low.y, high.y);
        for (size_t at = WordOf(low.x, word * wordBits), end = WordOf(high.x, word * wordBits); at <= end;
             at += static_cast<size_t>(wordsPerRow)) {
            blocked |= notClear[at] & wanted;
            unknown |= wanted & ~known[at];
        }
    }
    if (blocked != 0) return false;
    if (unknown == 0) return true;
    for (int row = low.x; row <= high.x; ++row) {
        if (!LearnRow(row, low.y, high.y)) return false;
    }
    return true;
}

bool ClearCells::LearnRow(int row, int fromCol, int toCol) {
    bool allClear = true;
    for (int col = fromCol; col <= toCol; ++col) {
        const size_t word = WordOf(row, col);
        const Word bit = Word{1} << (col % wordBits);
        if (known[word] & bit) {
            allClear = allClear && !(notClear[word] & bit);
            continue;
        }
        const bool clear = BlockIsClear(row / blockSize, col / blockSize) || CellIsClear(row, col);
        known[word] |= bit;
        if (!clear) notClear[word] |= bit;
        allClear = allClear && clear;
    }
    return allClear;
}

// The centre of a cell, or of a block, at (row, column) of the grid lies at (column, -row) from its top left, and a
// half on.
Vec2 ClearCells::CenterOf(float row, float col) const { return origin + Vec2(col + 0.5f, -row - 0.5f); }

// A clear block tells every cell in it at once.
bool ClearCells::BlockIsClear(int blockRow, int blockCol) {
    Block& block = blocks[static_cast<size_t>(blockRow) * blockCols + blockCol];
    if (block == Block::Unasked) {
        constexpr float middle = (blockSize - 1) * 0.5f;
        const IntVec2 start = first + IntVec2(blockRow * blockSize, blockCol * blockSize);
        const bool clear = still.CircleIsClear(
            CenterOf(static_cast<float>(start.x) + middle, static_cast<float>(start.y) + middle), blockReach);
        block = clear ? Block::Clear : Block::NotClear;
        if (clear) {
            const int lastRow = std::min(blockRow * blockSize + blockSize, rows) - 1;
            const int fromCol = blockCol * blockSize, toCol = std::min(fromCol + blockSize, cols) - 1;
            for (int row = blockRow * blockSize; row <= lastRow; ++row) {
                for (int word = fromCol / wordBits; word <= toCol / wordBits; ++word)
                    known[WordOf(row, word * wordBits)] |= Bits(word, fromCol, toCol);
            }
        }
    }
    return block == Block::Clear;
}

bool ClearCells::CellIsClear(int row, int col) {
    const IntVec2 cell = first + IntVec2(row, col);
    return still.CircleIsClear(CenterOf(static_cast<float>(cell.x), static_cast<float>(cell.y)), cellReach);
}

void ClearCells::Refresh() {
    const uint64_t now = still.Refresh();
    if (std::exchange(asked, true) && now == changes) return;
    changes = now;
    std::ranges::fill(known, 0);
    std::ranges::fill(notClear, 0);
    std::ranges::fill(blocks, Block::Unasked);
}
