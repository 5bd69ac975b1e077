#pragma once

#include "bake/tiles/theme.h"

namespace bake {

// The picture, a whole number of tiles large, of one entry of a theme's `pieces`: what decorations lay by id.
Image PaintPiece(const Theme& theme, const Node& piece, int seed);

}  // namespace bake
