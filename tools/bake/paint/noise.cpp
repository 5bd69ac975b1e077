/*
 * Hashes grid points to repeatable values, and blends the four around a position into smooth
 * noise.
 */
#include "bake/paint/noise.h"

#include <cmath>
#include <cstdint>

namespace bake {
namespace {

// The second remainder handles negative values: -1 with period 4 gives 3.
int Wrap(int value, int period) { return period > 0 ? (value % period + period) % period : value; }

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float Hash01(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 0x9e3779b1u + uint32_t(y) * 0x85ebca77u + uint32_t(seed) * 0xc2b2ae3du + 0x27d4eb2fu;
    h = (h ^ (h >> 15)) * 0x2c1b3c6du;
    h = (h ^ (h >> 12)) * 0x297a2d39u;
    // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return float((h ^ (h >> 15)) >> 8) / float(1 << 24);
}

float Noise(float x, float y, int seed, int periodX, int periodY) {
    int left = int(std::floor(x)), top = int(std::floor(y));
    // Wrapping before hashing makes opposite edges share their corner values.
    auto corner = [&](int dx, int dy) { return Hash01(Wrap(left + dx, periodX), Wrap(top + dy, periodY), seed); };
    float across = Smooth(x - float(left));
    return std::lerp(std::lerp(corner(0, 0), corner(1, 0), across), std::lerp(corner(0, 1), corner(1, 1), across),
                     Smooth(y - float(top)));
}

}  // namespace bake
