/*
 * Rewrites colours in a Node tree as hex text by recursion, making changed copies and leaving the
 * input alone.
 */
#include "bake/data/color_names.h"

#include <fmt/format.h>

#include "bake/kit/node.h"
#include "bake/paint/color.h"

namespace bake {
namespace {

// A node without children is returned unchanged, since a new one would no longer tell an empty
// list from an empty map.
Node MapChildren(const Node& node, Node (*change)(const Node&)) {
    if (node.Size() == 0) return node;
    Node changed;
    for (const Node& child : node) node.IsMap() ? changed.Set(child.Key(), change(child)) : changed.Add(change(child));
    return changed.PlaceAt(node);
}

}  // namespace

bool IsColorField(std::string_view name) {
    for (std::string_view word : {"color", "Color", "tint", "Tint", "gradient", "Gradient"}) {
        if (name.find(word) != std::string_view::npos) return true;
    }
    return false;
}

Node WithHexColors(const Node& value) {
    if (!value.IsScalar()) return MapChildren(value, WithHexColors);
    std::optional<Rgba> color = FindColor(value.String());
    // Plain text, roles and values written with '#' pass through untouched.
    if (!color || color->IsRole() || value.String().starts_with('#')) return value;
    std::string hex = fmt::format("{:02x}{:02x}{:02x}", color->r, color->g, color->b);
    // Orange at full alpha becomes "ff8000", and at alpha 128 "ff800080".
    return Node(color->a == 255 ? hex : fmt::format("{}{:02x}", hex, color->a)).PlaceAt(value);
}

Node WithHexColorFields(const Node& tree) {
    // Below a colour field the keys no longer matter and each scalar is tried as a colour.
    // Elsewhere a name such as "red" stays text.
    return IsColorField(tree.Key()) ? WithHexColors(tree) : MapChildren(tree, WithHexColorFields);
}

}  // namespace bake
