#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "bake/paint/image.h"

namespace bake {

// A shape at one point.
struct Sample {
    float depth = -1;  // pixels to the edge; above 0 inside
    float heat = 0;    // 0 at the edge of a glowing shape, 1 at its core
    Point grain;       // where to look up noise, so that it follows the form
};

// In its own pixels: the origin is its middle (or its foot), and it points up, towards negative y.
using Shape = std::function<Sample(Point)>;

struct ShapeArguments {
    float Get(size_t index, float fallback) const { return index < numbers.size() ? numbers[index] : fallback; }

    std::vector<float> numbers;
    std::vector<float> widths;  // of a line, from its start to its end
    std::vector<float> trim;    // the stretch of a line that shows, from 0 to 1
    int seed = 0;
    int frame = 0;
    float phase = 0;  // from 0 to 1 through the frames; at 1 a shape is as it was at 0
};

struct ShapeKind {
    std::string_view name;
    size_t fewestNumbers;
    // Its numbers are places on the sprite, not sizes round `at`.
    bool absolute;
    Shape (*make)(const ShapeArguments&);
};

const std::vector<ShapeKind>& ShapeKinds();

}  // namespace bake
