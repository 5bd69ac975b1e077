#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"

// A seed from where a thing stands, to the pixel. Both devices build a floor alike, so one thing begins from one
// number on both, and no two that stand apart begin alike.
inline uint32_t PlaceSeed(Vec2 place) {
    const auto pixel = [](float value) { return static_cast<uint32_t>(Math::RoundToInt(value * 16)); };
    return Rng(uint64_t{pixel(place.x)} << 32 | pixel(place.y)).Next();
}

// The numbers of a thing of the floor that plays by itself, from where it stands. On two devices the place alone
// seeds them, since each device makes such things at moments of its own; alone, the floor's seed joins it, so that
// floors differ.
inline Rng PiecesDraws(Vec2 place, bool shared) {
    return shared ? Rng(PlaceSeed(place)) : Random::For(Purpose::Pieces, PlaceSeed(place));
}
