/*
 * Turns text into colours and back. Parse tries the names first, in any case, and then hex digits;
 * Hex writes six digits without the opacity, so a colour that goes through both comes back opaque.
 */
#include "engine/base/color.h"

#include <charconv>

#include "engine/base/math.h"
#include "engine/base/strings.h"

std::optional<Color> Color::Parse(std::string_view text) {
    // Names follow the web's colours where the constants differ: "green" is the half-bright
    // 0x008000 and "lime" is Color::Green, while "yellow" is pure, unlike the warmer
    // Color::Yellow.
    static constexpr std::pair<std::string_view, Color> named[] = {{"white", White},
                                                                   {"black", Black},
                                                                   {"clear", Clear},
                                                                   {"gray", Gray},
                                                                   {"grey", Gray},
                                                                   {"red", Red},
                                                                   {"green", Rgb(0x008000)},
                                                                   {"lime", Green},
                                                                   {"blue", Blue},
                                                                   {"yellow", Rgb(0xffff00)},
                                                                   {"cyan", Cyan},
                                                                   {"aqua", Cyan},
                                                                   {"magenta", Magenta},
                                                                   {"orange", Rgb(0xffa500)},
                                                                   {"purple", Rgb(0x800080)},
                                                                   {"brown", Rgb(0xa52a2a)},
                                                                   {"silver", Rgb(0xc0c0c0)},
                                                                   {"lightblue", Rgb(0xadd8e6)},
                                                                   {"teal", Rgb(0x008080)},
                                                                   {"navy", Rgb(0x000080)},
                                                                   {"olive", Rgb(0x808000)},
                                                                   {"maroon", Rgb(0x800000)}};
    const std::string lower = ToLower(text);
    for (const auto& [name, color] : named) {
        if (name == lower) return color;
    }

    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is no hex digit, so "12345g" and "0x1234" are
    // refused for not reaching the end. Eight digits just fill the 32 bits.
    if (std::from_chars(text.data(), end, bits, 16).ptr != end) return std::nullopt;
    if (text.size() == 6) return Rgb(static_cast<int>(bits));
    // For "ff000080" the shift leaves 0xff0000, and the low byte 0x80 gives an opacity of 128 /
    // 255, about 0.5.
    return Rgb(static_cast<int>(bits >> 8)).WithAlpha(static_cast<float>(bits & 255) / 255);
}

std::string Color::Hex() const {
    // Clamped first, since a tint of 1.5 would otherwise need three digits; it gives FF, and 0.2
    // gives 51, or 33.
    const auto byte = [](float channel) { return Math::RoundToInt(Math::Clamp01(channel) * 255); };
    return Format("{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b));
}
