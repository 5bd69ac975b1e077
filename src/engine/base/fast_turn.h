#pragma once

#include <bit>
#include <cstdint>

#include "engine/base/math.h"
#include "engine/base/vector.h"

// The unit vector at an angle counter-clockwise from +x, to within 4e-7 of the true one for angles within a million
// degrees, at a fraction of the cost of Vec2::FromAngle and the library's sine and cosine: for what is only seen, never
// for a rule, which must take the library's to the bit.
inline Vec2 FastTurn(float degrees) {
    // The nearest number of quarter turns, rounded by the float itself: past 1.5 * 2^23 a float holds whole numbers
    // alone, the quarter's number in its lowest bits. What is left, within an eighth of a turn either way, is where
    // the short series of the sine and cosine hold.
    constexpr float rounder = 12582912.0f;
    const float quarters = degrees * (1.0f / 90.0f) + rounder;
    const uint32_t quarter = std::bit_cast<uint32_t>(quarters);
    const float x = (degrees - (quarters - rounder) * 90.0f) * Math::DegToRad;
    const float xx = x * x;
    const float sine = x + x * xx * (-1.0f / 6.0f + xx * (1.0f / 120.0f - xx * (1.0f / 5040.0f)));
    const float cosine = 1.0f + xx * (-0.5f + xx * (1.0f / 24.0f + xx * (-1.0f / 720.0f + xx * (1.0f / 40320.0f))));
    // A quarter turn more swaps them and turns the new cosine's sign; a half turn turns both signs.
    const bool odd = (quarter & 1u) != 0;
    const uint32_t half = (quarter & 2u) << 30;
    return {std::bit_cast<float>(std::bit_cast<uint32_t>(odd ? -sine : cosine) ^ half),
            std::bit_cast<float>(std::bit_cast<uint32_t>(odd ? cosine : sine) ^ half)};
}
