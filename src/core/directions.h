#pragma once

#include <vector>

#include "engine/base/named_enum.h"
#include "engine/base/vector.h"

// Where an actor looks. The names end the names of clips; Left shows the Right clip mirrored.
NAMED_ENUM(FacingDirection, Up, Right, Down, Left, Neutral);

// Zero for Neutral.
constexpr Vec2 DirectionVector(FacingDirection facing) {
    switch (facing) {
        case FacingDirection::Up: return Vec2::Up;
        case FacingDirection::Right: return Vec2::Right;
        case FacingDirection::Down: return Vec2::Down;
        case FacingDirection::Left: return Vec2::Left;
        default: return Vec2::Zero;
    }
}

NAMED_ENUM(InputDirection, None, Up, Down, Left, Right);

// Sets of directions on a tile grid, where north is the row before and west the column before.
NAMED_ENUM(MapDirections, None = 0, West = 1, East = 2, South = 4, North = 8, Everything = 15);
NAMED_ENUM(MapOrdinalDirections, None = 0, West = 1, East = 2, South = 4, North = 8, SouthWest = 16, SouthEast = 32,
           NorthWest = 64, NorthEast = 128, Everything = 255);

template <class E>
concept DirectionFlags = std::is_same_v<E, MapDirections> || std::is_same_v<E, MapOrdinalDirections>;

template <DirectionFlags E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<int>(a) | static_cast<int>(b));
}
template <DirectionFlags E>
constexpr E operator&(E a, E b) {
    return static_cast<E>(static_cast<int>(a) & static_cast<int>(b));
}
template <DirectionFlags E>
constexpr E operator^(E a, E b) {
    return static_cast<E>(static_cast<int>(a) ^ static_cast<int>(b));
}
template <DirectionFlags E>
constexpr E operator~(E flags) {
    return flags ^ E::Everything;
}
template <DirectionFlags E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <DirectionFlags E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}

// Whether all of `flag` is set; always true for None.
template <DirectionFlags E>
constexpr bool HasFlag(E input, E flag) {
    return (input & flag) == flag;
}

// Every member that HasFlag finds, in ascending order. None is always the first.
template <DirectionFlags E>
std::vector<E> GetActiveFlags(E input) {
    std::vector<E> flags = EnumValues<E>();
    std::erase_if(flags, [=](E flag) { return !HasFlag(input, flag); });
    return flags;
}
