#pragma once

#include <optional>
#include <string_view>

#include "bake/paint/image.h"

namespace bake {

class Node;
struct Ramp;

// The texture of a palette source: a row for each look, a run of columns for each material.
Image PaintPalette(const Node& palette);

// The swappable tones of one of a palette's materials.
std::optional<Ramp> FindMaterial(const Node& palette, std::string_view name);

}  // namespace bake
