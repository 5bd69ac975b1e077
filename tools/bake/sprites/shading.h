#pragma once

#include "bake/kit/node.h"

namespace bake {

class Image;

// How a patch of one material catches the light, which falls from the upper left.
enum class Shading { Flat, Bevel, Round, Shiny, Column, Facet };

Shading ReadShading(const Node& node, Shading fallback);

// The step from the material's middle tone at a pixel of the patch that `mask` covers.
int ShadeStep(const Image& mask, int x, int y, Shading shading);

}  // namespace bake
