#pragma once

#include <vector>

#include "bake/kit/node.h"
#include "bake/paint/image.h"

namespace bake {

// A frame of an animation.
struct Moment {
    int frame = 0;
    int count = 1;
    bool loop = false;

    // From 0 towards 1, which the frame after the last would reach.
    float Phase() const { return float(frame) / float(count); }
    // An animation that plays once reaches 1 with its last frame.
    float Time() const { return loop || count < 2 ? Phase() : float(frame) / float(count - 1); }
};

// Reads numbers at a time from 0 to 1. "2..9" runs from 2 to 9, and "0..9..0" there and back.
struct Timeline {
    float Number(const Node& node, float fallback) const;
    std::vector<float> Numbers(const Node& node) const;
    // One number stands for both.
    Point Pair(const Node& node, Point fallback) const;

    float time = 0;
};

// Where and when one copy of a layer is drawn.
struct Placement {
    // From the sprite's pixels to the shape's.
    Point ToLocal(Point pixel) const;

    Timeline timeline;
    int seed = 0;
    Point origin;
    float cosine = 1, sine = 0;
    Point scale{1, 1};
    float squash = 1;
};

// The keys that PlaceCopies reads.
const std::vector<std::string_view>& PlacementKeys();

// The copies of a layer that show at this moment. `home` is where it sits without an `at`.
std::vector<Placement> PlaceCopies(const Node& layer, Moment moment, Point home);

}  // namespace bake
