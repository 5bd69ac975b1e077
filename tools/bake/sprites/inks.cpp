/*
 * Turns the names in a layer into paint, trying ramps before single colours and giving the
 * sprite's own ramp for "ramp".
 */
#include "bake/sprites/inks.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"

namespace bake {

Ink Inks::Read(const Node& node) const {
    if (node.IsList()) return {clear, Material(node)};
    const std::string& text = node.String();
    size_t sign = text.find_first_of("+-");
    std::string name = text.substr(0, sign);
    // "wood-1" looks up "wood" and then reads "-1" as the step; a name that is no ramp goes to
    // Color whole.
    if (name != "ramp" && !FindRamp(name)) return {Color(node), std::nullopt};
    int step = sign == std::string::npos ? 0 : int(Node::Plain(text.substr(sign)).PlaceAt(node).Float());
    return {clear, Material(name), step};
}

Rgba Inks::Color(const Node& node) const {
    constexpr int lightest = 4;
    const std::string& text = node.String();
    bool isOwn = text.size() >= 5 && text.starts_with("ramp") && text[4] >= '0' && text[4] <= '0' + lightest;
    if (!isOwn) return ReadColor(node);
    // Any opacity that follows the name reads as it would after another colour.
    uint8_t alpha = ReadColor(Node("white" + text.substr(5)).PlaceAt(node)).a;
    // "ramp4" is the own ramp's lightest tone and "ramp0" its fifth lightest.
    Rgba tone = own[text[4] - '0' + own.Size() - 1 - lightest];
    return alpha < 255 ? tone.WithAlpha(alpha) : tone;
}

Ramp Inks::Material(const Node& node) const {
    return node.IsScalar() && node.String() == "ramp" ? own : ReadRamp(node);
}

}  // namespace bake
