#pragma once

#include <string_view>

#include "bake/kit/node.h"

namespace bake {

// Whether a field of that name holds colours: "color", "startColors", "tint", "gradient".
bool IsColorField(std::string_view name);

// The value with every colour in it, house names too, written as the "rrggbb[aa]" text that the engine reads.
Node WithHexColors(const Node& value);

// The same for only those parts of a tree that lie under a colour field.
Node WithHexColorFields(const Node& tree);

}  // namespace bake
