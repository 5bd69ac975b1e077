#pragma once

#include "engine/base/named_enum.h"

// Chaos is the chaos element. Ice, Plant and Poison only colour a hit's impact.
NAMED_ENUM(ElementType, Fire, Water, Air, Lightning, Earth, Neutral, Chaos, Ice, Plant, Poison);

constexpr bool IsSubElement(ElementType element) { return element >= ElementType::Ice; }
constexpr bool IsPrimaryElement(ElementType element) {
    return element != ElementType::Neutral && !IsSubElement(element);
}

// The elements that arcana have, in the spell book's order.
inline constexpr ElementType arcanaElements[] = {ElementType::Fire,      ElementType::Air,   ElementType::Earth,
                                                 ElementType::Lightning, ElementType::Water, ElementType::Chaos};
