#pragma once

#include "bake/kit/node.h"
#include "bake/paint/image.h"

namespace bake {

class Inks;

// Paints a pixel grid. `colors` adds to the house legend; `shade` and `mirror` come from `options`.
Image PaintGrid(const Node& grid, const Node& colors, const Node& options, const Inks& inks);

}  // namespace bake
