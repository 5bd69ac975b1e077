#pragma once

#include "bake/paint/image.h"
#include "bake/sprites/inks.h"

namespace bake {

// Paints a pixel grid. `colors` adds to the house legend; `shade` and `mirror` come from `options`.
Image PaintGrid(const Node& grid, const Node& colors, const Node& options, const Inks& inks);

}  // namespace bake
