#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/color.h"

// How far apart two colours read, from 1 (the same) to 21 (black on white), by their relative luminance. Small text
// wants 4.5, large or bold text 3.
inline float Contrast(Color a, Color b) {
    const auto luminance = [](Color c) {
        const auto linear = [](float v) { return std::pow(v, 2.2f); };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    const auto [dark, light] = std::minmax(luminance(a), luminance(b));
    return (light + 0.05f) / (dark + 0.05f);
}
