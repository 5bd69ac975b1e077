#pragma once

#include <cstdint>
#include <vector>

#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "engine/physics/still_layers.h"
#include "engine/scene/layer.h"

// Spares a walking map most of its line casts. A cell is clear when nothing on the layers lies near its centre, and a
// line between the centres of two cells can meet nothing if every cell of the rectangle that they span is clear. The
// layers are asked about a block of cells at once, and about each cell of a block that is not clear, once for as long
// as nothing on them changes: what they said is forgotten as soon as a collider there comes, goes, moves or changes
// its shape, so that one is seen as it is. What is known is kept a bit for each cell, so that a rectangle is read a
// row of cells at a time.
class ClearCells {
public:
    // For the cells of a rectangle, `size` of them down and across from `first`, of a grid whose top left lies at
    // `origin`. Those outside it are never clear.
    ClearCells(IntVec2 first, IntVec2 size, LayerMask layers, Vec2 origin);

    // False when a cast must tell.
    bool LineIsClear(IntVec2 from, IntVec2 to);
    // That cast, as Physics::LineIsClear on the layers.
    bool CastIsClear(Vec2 from, Vec2 to) { return still.LineIsClear(from, to); }

    static constexpr int blockSize = 4;

private:
    using Word = uint64_t;
    static constexpr int wordBits = 64;
    enum class Block : uint8_t { Unasked, Clear, NotClear };

    // By the place of the block or cell in this rectangle.
    bool BlockIsClear(int blockRow, int blockCol);
    bool CellIsClear(int row, int col);
    // Learns the cells of the row from `fromCol` to `toCol` that are not known yet, and says whether all are clear.
    bool LearnRow(int row, int fromCol, int toCol);
    Vec2 CenterOf(float row, float col) const;
    // Forgets everything once anything on the layers has changed.
    void Refresh();

    size_t WordOf(int row, int col) const { return static_cast<size_t>(row) * wordsPerRow + col / wordBits; }
    // The bits of the columns from `fromCol` to `toCol` that lie in the word of `word` columns on.
    static Word Bits(int word, int fromCol, int toCol);

    StillLayers still;
    IntVec2 first;
    Vec2 origin;
    int rows, cols, wordsPerRow, blockCols;
    std::vector<Word> known, notClear;  // By cell, row by row.
    std::vector<Block> blocks;          // Row by row.
    uint64_t changes = 0;
    bool asked = false;
};
