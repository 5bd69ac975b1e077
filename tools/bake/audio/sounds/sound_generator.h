#pragma once

#include <string_view>

#include "bake/audio/common/dsp.h"

namespace bake {

struct Generator;

// Swept values are worked out afresh once in this many samples.
constexpr size_t controlPeriod = 16;

// How the layers above bend the one being rendered.
struct Variation {
    float pitch = 0, bend = 0;  // semitones
    float stretch = 1;
    std::string_view vowels = "a";

    float Ratio(float progress) const { return FromSemitones(pitch + bend * progress); }
};

Samples Generate(const Generator& generator, size_t length, const Variation& variation, Dice& dice);

}  // namespace bake
