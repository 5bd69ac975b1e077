#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bake {

class Node;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    static constexpr Rgba Hex(uint32_t rgb, uint8_t alpha = 255) {
        return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
    }
    // A pixel that the game colours from that column of a palette texture.
    static constexpr Rgba Role(int column) { return {uint8_t(column), 0, 0, roleAlpha}; }

    bool IsRole() const { return a == roleAlpha; }
    bool IsClear() const { return a == 0; }
    Rgba WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Rgba&) const = default;

    static constexpr uint8_t roleAlpha = 254;
};

inline constexpr Rgba clear{};
inline constexpr Rgba ink = Rgba::Hex(0x14111f);
inline constexpr Rgba white = Rgba::Hex(0xffffff);

Rgba Mix(Rgba from, Rgba to, float amount);
// `top` laid over `bottom`, by its alpha.
Rgba Blend(Rgba bottom, Rgba top);

// The tones of one material, dark to light.
struct Ramp {
    std::vector<Rgba> tones;

    int Size() const { return int(tones.size()); }
    // Clamped to the ramp.
    Rgba operator[](int index) const;
    // Relative to the middle tone: -1 is the shadow, +1 the lit side.
    Rgba Shade(int step) const { return (*this)[Size() / 2 + step]; }
};

struct NamedRamp {
    std::string_view name;
    Ramp ramp;
};

// stone (six tones), wood, fire, water, earth, air, lightning, chaos and the rest of docs/assets.md.
const std::vector<NamedRamp>& HouseRamps();
const Ramp* FindRamp(std::string_view name);
// "fire3" (tones count from 0), "ink", "white", "clear", "role7", "rrggbb", "rrggbbaa"; "ink/40" is 40% opaque.
std::optional<Rgba> FindColor(std::string_view name);

// These fail at the node's line. A ramp is a house ramp's name or a list of colours.
Rgba ReadColor(const Node& node);
Ramp ReadRamp(const Node& node);

}  // namespace bake
