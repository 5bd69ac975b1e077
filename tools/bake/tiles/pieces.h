#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "bake/kit/node.h"
#include "bake/paint/image.h"

namespace bake {

class Theme;

// Cells of a piece, by column and row from its top left tile.
using PieceCells = std::vector<std::pair<int, int>>;
// Whether the cell at that column and row of a piece is one that the piece must leave to something else.
using KeepsClear = std::function<bool(int column, int row)>;

// The picture, a whole number of tiles large, of one entry of a theme's `pieces`: what decorations lay by id. A piece
// of ragged outline draws its edge round the cells that it keeps clear, which come back in `bare`.
Image PaintPiece(const Theme& theme, const Node& piece, int seed, const KeepsClear& keepsClear, PieceCells& bare);

}  // namespace bake
