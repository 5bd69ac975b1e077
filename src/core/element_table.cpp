#include "core/element_table.h"

#include <algorithm>
#include <array>

#include "core/element_type.h"
#include "engine/base/strings.h"

namespace {

using enum ElementType;

// One row per element, in the order of the enum. Chaos is the chaos element; Ice, Plant and Poison only colour a
// hit's impact and have no floors or foes of their own.
// clang-format off
constexpr ElementRow rows[] = {
    // element   tier         family     tile set            rooms   palette  music
    {Fire,      "Fire",      "Flame",   "FireTileSet",      "_bl_", 5,       "Fire"},
    {Water,     "Ice",       "Frost",   "IceTileSet",       "_pr_", 4,       "Ice"},
    {Air,       "Air",       "Wind",    "AirTileSet",       "_sp_", 7,       "Air"},
    {Lightning, "Lightning", "Thunder", "LightningTileSet", "_li_", 8,       "Lightning"},
    {Earth,     "Earth",     "Earth",   "EarthTileSet",     "_fr_", 6,       "Earth"},
    {Neutral,   "",          "",        "CastleBaseTileSet", "",    0,       ""},
    {Chaos},
    {Ice},
    {Plant},
    {Poison},
};
// clang-format on

// The run's tiers before the shuffle, and the order of an archetype's elemental kin.
constexpr ElementType tierOrder[] = {Fire, Water, Earth, Air, Lightning};
constexpr ElementType familyOrder[] = {Water, Earth, Fire, Air, Lightning};

constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (static_cast<size_t>(rows[i].element) != i) return false;
    }
    return true;
}
static_assert(InEnumOrder(), "the rows follow ElementType");

template <size_t N>
constexpr bool ListsEvery(const ElementType (&order)[N], std::string_view ElementRow::*field) {
    size_t with = 0;
    for (const ElementRow& row : rows) with += !(row.*field).empty();
    return with == N &&
           std::ranges::all_of(order, [&](ElementType e) { return !(rows[static_cast<int>(e)].*field).empty(); });
}
static_assert(ListsEvery(tierOrder, &ElementRow::tier), "every element with a tier is in the tier order, once");
static_assert(ListsEvery(familyOrder, &ElementRow::family), "every element with foes is in the family order, once");

template <size_t N>
std::array<const ElementRow*, N> InOrder(const ElementType (&order)[N]) {
    std::array<const ElementRow*, N> ordered{};
    for (size_t i = 0; i < N; ++i) ordered[i] = &ElementTable::Of(order[i]);
    return ordered;
}

}  // namespace

const ElementRow& ElementTable::Of(ElementType element) {
    const auto index = static_cast<size_t>(element);
    return index < std::size(rows) ? rows[index] : rows[static_cast<size_t>(Neutral)];
}

const ElementRow* ElementTable::OfTier(std::string_view scene) {
    if (scene.empty()) return nullptr;
    const auto found = std::ranges::find(rows, scene, &ElementRow::tier);
    return found != std::end(rows) ? found : nullptr;
}

const ElementRow* ElementTable::OfRoom(std::string_view roomName) {
    for (const ElementRow& row : rows) {
        if (!row.roomInfix.empty() && Contains(roomName, row.roomInfix)) return &row;
    }
    return nullptr;
}

std::span<const ElementRow* const> ElementTable::Tiers() {
    static const auto tiers = InOrder(tierOrder);
    return tiers;
}

std::span<const ElementRow* const> ElementTable::Families() {
    static const auto families = InOrder(familyOrder);
    return families;
}

std::span<const ElementRow> ElementTable::All() { return rows; }
