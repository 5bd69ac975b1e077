#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"

// Spares a walking map most of its line casts. A cell is clear when nothing on the layers lies near its centre, and a
// line between the centres of two cells can meet nothing if every cell of the rectangle that they span is clear. The
// physics world is asked about a block of cells at once, and about each cell of a block that is not clear, at most
// once a frame and physics step: what it said is forgotten as either moves on, so a collider that moves or goes between
// frames is seen as it is.
class ClearCells {
public:
    // For the cells of a rectangle, `size` of them down and across from `first`, of a grid whose top left lies at
    // `origin`. Those outside it are never clear.
    ClearCells(IntVec2 first, IntVec2 size, LayerMask layers, Vec2 origin);

    // False when a cast must tell.
    bool LineIsClear(IntVec2 from, IntVec2 to);

    static constexpr int blockSize = 4;

private:
    // Even for a cleared cell; odd for one that is not.
    using Mark = uint16_t;

    // By the place of the block or cell in this rectangle.
    bool BlockIsClear(IntVec2 block);
    bool CellIsClear(IntVec2 at);
    Vec2 CenterOf(float row, float col) const;
    bool Asked(Mark& mark, Vec2 center, float radius);
    // Starts a new round of marks once the frame or the physics step has moved on.
    void Refresh();

    // Row by row. Every question has been checked to lie within the rectangle before it reads one.
    class Marks {
    public:
        Marks(int rows, int cols) : rows(rows), cols(cols), marks(static_cast<size_t>(rows) * cols) {}
        bool InBounds(IntVec2 at) const { return at.x >= 0 && at.y >= 0 && at.x < rows && at.y < cols; }
        Mark& operator()(int row, int col) { return marks[static_cast<size_t>(row) * cols + col]; }
        void Clear() { std::ranges::fill(marks, Mark{}); }

    private:
        int rows, cols;
        std::vector<Mark> marks;
    };

    LayerMask layers;
    IntVec2 first;
    Vec2 origin;
    Marks cells, blocks;
    Mark round = 0;
    int frame = -1, step = -1;
};
