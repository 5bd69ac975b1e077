/*
 * Works out colours and ramps from the names used in sources, and mixes and blends pixels.
 * ReadColor and ReadRamp look up a node's text through FindColor or FindRamp and fail at the
 * node's place if nothing matches. FindColor tries an opacity suffix, fixed names and hex digits,
 * then FindTone for a ramp tone or a role. Role pixels are marked by their alpha, so the alphas
 * computed here pass through PlainAlpha.
 */
#include "bake/paint/color.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bake/kit/node.h"

namespace bake {
namespace {

NamedRamp MakeRamp(std::string_view name, std::initializer_list<uint32_t> tones) {
    NamedRamp named{name, {}};
    for (uint32_t tone : tones) named.ramp.tones.push_back(Rgba::Hex(tone));
    return named;
}

// Takes digits only: a sign, an empty text, trailing characters or a value beyond 32 bits give
// nothing.
std::optional<uint32_t> ParseWhole(std::string_view text, int base) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only role pixels may carry the role alpha.
uint8_t PlainAlpha(uint32_t alpha) { return alpha >= Rgba::roleAlpha ? 255 : uint8_t(alpha); }

std::optional<Rgba> FindTone(std::string_view name) {
    // Splits at the first digit: "fire2" is the ramp "fire" with index 2, the tone 0xf0641e.
    size_t digits = name.find_first_of("0123456789");
    if (digits == std::string_view::npos) return std::nullopt;
    std::optional<uint32_t> index = ParseWhole(name.substr(digits), 10);
    if (!index || *index > 255) return std::nullopt;
    if (name.substr(0, digits) == "role") return Rgba::Role(int(*index));
    const Ramp* ramp = FindRamp(name.substr(0, digits));
    // Stricter than the ramp's operator[], which clamps: "fire9" is refused rather than read as
    // the last tone.
    if (!ramp || int(*index) >= ramp->Size()) return std::nullopt;
    return (*ramp)[int(*index)];
}

}  // namespace

// Halfway from 0 to 255 is 127.5, rounded to 128. The amount has to lie in 0 to 1 for the channels
// to fit a byte.
Rgba Mix(Rgba from, Rgba to, float amount) {
    auto mix = [&](uint8_t a, uint8_t b) { return uint8_t(std::lround(std::lerp(float(a), float(b), amount))); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), PlainAlpha(mix(from.a, to.a))};
}

Rgba Blend(Rgba bottom, Rgba top) {
    if (top.IsClear()) return bottom;
    if (top.a >= Rgba::roleAlpha || bottom.IsClear()) return top;
    // Mixing would turn the role into a plain colour, so a translucent top leaves it alone.
    if (bottom.IsRole()) return bottom;
    float share = float(top.a) / 255;
    // With a top alpha of 102 (0.4) over 51 (0.2), this is 0.4 + 0.2 * 0.6 = 0.52, and the top's
    // weight in the mix is 0.4 / 0.52, about 0.77.
    float alpha = share + float(bottom.a) / 255 * (1 - share);
    return Mix(bottom, top, share / alpha).WithAlpha(PlainAlpha(uint32_t(std::lround(alpha * 255))));
}

// An index outside the ramp gives its first or last tone. The ramp must not be empty, which
// ReadRamp ensures for lists.
Rgba Ramp::operator[](int index) const { return tones[size_t(std::clamp(index, 0, Size() - 1))]; }

const std::vector<NamedRamp>& HouseRamps() {
    // Built once on first use and never changed, so the pointers that FindRamp hands out stay
    // valid.
    static const std::vector<NamedRamp> ramps = {
        MakeRamp("stone", {0x14111f, 0x2a2538, 0x464058, 0x6d6780, 0xa39fb0, 0xe9e6ee}),
        MakeRamp("wood", {0x3b2326, 0x6b3f2e, 0xa0673f, 0xd9a066, 0xf5d6a8}),
        MakeRamp("fire", {0x5a1420, 0xb3271f, 0xf0641e, 0xffb238, 0xfff3c2}),
        MakeRamp("water", {0x14285a, 0x1f5fb8, 0x3aa6e8, 0x96e0f7, 0xf0fdff}),
        MakeRamp("earth", {0x1d3320, 0x3c6630, 0x74a33c, 0xbfd45e, 0xf2f5c4}),
        MakeRamp("air", {0x2f4a55, 0x5a8a8f, 0x97c7bf, 0xd3efe4, 0xffffff}),
        MakeRamp("lightning", {0x4a3510, 0xa87912, 0xf2c522, 0xfff07a, 0xfffef0}),
        MakeRamp("chaos", {0x1c0f33, 0x4b1f80, 0x8a3fd1, 0xd08cf5, 0xfbeaff}),
        MakeRamp("ice", {0x24477d, 0x4a8fd0, 0x8fd3f2, 0xcdf2fc, 0xffffff}),
        MakeRamp("poison", {0x26183d, 0x4d5a2a, 0x7fb82e, 0xc3f04a, 0xf4ffc9}),
        MakeRamp("steel", {0x2a2538, 0x565a78, 0x8c94b0, 0xc5cde0, 0xf6f8ff}),
        MakeRamp("gold", {0x4d2a1a, 0x9c5f1e, 0xe0a030, 0xfad860, 0xfff8d0}),
        MakeRamp("ruby", {0x3d0f26, 0x861a38, 0xd1304a, 0xf57a7a, 0xffdcd2}),
        MakeRamp("bone", {0x4a3b3f, 0x8f7f72, 0xcdbfa3, 0xece2c8, 0xfffaf0}),
        MakeRamp("rock", {0x2e2228, 0x544039, 0x826650, 0xb09472, 0xdcc8a0}),
        MakeRamp("smoke", {0x1d1929, 0x2f2a3d, 0x464058, 0x625c75, 0x86819a}),
        MakeRamp("grey", {0x505050, 0x858585, 0xb4b4b4, 0xdedede, 0xffffff}),
    };
    return ramps;
}

const Ramp* FindRamp(std::string_view name) {
    // An alias: "skin1" gives the same tone as "wood1".
    if (name == "skin") name = "wood";
    for (const NamedRamp& named : HouseRamps()) {
        if (named.name == name) return &named.ramp;
    }
    return nullptr;
}

std::optional<Rgba> FindColor(std::string_view name) {
    if (size_t slash = name.find('/'); slash != std::string_view::npos) {
        std::optional<Rgba> color = FindColor(name.substr(0, slash));
        std::optional<uint32_t> percent = ParseWhole(name.substr(slash + 1), 10);
        if (!color || color->IsRole() || !percent || *percent > 100) return std::nullopt;
        // "white/50" gives 50 * 255 / 100 = 127 before PlainAlpha.
        return color->WithAlpha(PlainAlpha(*percent * 255 / 100));
    }
    if (name == "ink") return ink;
    if (name == "white") return white;
    if (name == "black") return Rgba::Hex(0);
    if (name == "clear") return clear;
    // The '#' may be left out, which helps in YAML, where an unquoted one after a space begins a
    // comment.
    if (name.starts_with('#')) name.remove_prefix(1);
    if (std::optional<uint32_t> hex = ParseWhole(name, 16)) {
        if (name.size() == 6) return Rgba::Hex(*hex);
        // "ff000080" splits into the colour ff0000 and the alpha 0x80.
        if (name.size() == 8) return Rgba::Hex(*hex >> 8, PlainAlpha(*hex & 0xff));
    }
    return FindTone(name);
}

Rgba ReadColor(const Node& node) {
    std::optional<Rgba> color = FindColor(node.String());
    if (!color) node.Fail("unknown colour '" + node.String() + "'");
    return *color;
}

Ramp ReadRamp(const Node& node) {
    if (!node.IsList()) {
        const Ramp* ramp = FindRamp(node.String());
        if (!ramp) node.Fail("unknown ramp '" + node.String() + "'");
        return *ramp;
    }
    if (node.Size() == 0) node.Fail("a ramp needs at least one colour");
    Ramp ramp;
    for (const Node& tone : node) ramp.tones.push_back(ReadColor(tone));
    return ramp;
}

}  // namespace bake
