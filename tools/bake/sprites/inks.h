#pragma once

#include <optional>

#include "bake/kit/node.h"
#include "bake/paint/color.h"

namespace bake {

// What a patch is painted with: one colour, or a material whose tones the light picks.
struct Ink {
    Rgba color;
    std::optional<Ramp> material;
    int step = 0;
};

// Reads colours and ramps for one sprite, where "ramp" and "ramp0" to "ramp4" mean the sprite's own.
class Inks {
public:
    explicit Inks(Ramp own) : own(std::move(own)) {}

    const Ramp& Own() const { return own; }
    // A ramp's name or a list gives a material, "wood-1" and "wood+1" a darker and a lighter one; all else one colour.
    Ink Read(const Node& node) const;
    Rgba Color(const Node& node) const;
    Ramp Material(const Node& node) const;

private:
    Ramp own;
};

}  // namespace bake
