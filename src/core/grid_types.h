#pragma once

#include <compare>
#include <functional>
#include <string>

#include "core/directions.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"

// A pair of whole numbers. As a grid cell, x is the row (growing southwards) and y the column.
struct IntVec2 {
    int x = 0, y = 0;

    constexpr IntVec2() = default;
    constexpr IntVec2(int x, int y) : x(x), y(y) {}

    static const IntVec2 zero;
    static float Distance(IntVec2 a, IntVec2 b) { return Vec2(a - b).Length(); }

    constexpr explicit operator Vec2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    std::string ToString() const;

    constexpr auto operator<=>(const IntVec2&) const = default;
    constexpr IntVec2 operator+(IntVec2 v) const { return {x + v.x, y + v.y}; }
    constexpr IntVec2 operator-(IntVec2 v) const { return {x - v.x, y - v.y}; }
    // These two round down.
    IntVec2 operator*(float factor) const { return Floor(Vec2(*this) * factor); }
    IntVec2 operator/(float divisor) const { return Floor(Vec2(*this) / divisor); }

    static IntVec2 Floor(Vec2 v) { return {Math::FloorToInt(v.x), Math::FloorToInt(v.y)}; }
};

inline constexpr IntVec2 IntVec2::zero{};

template <>
struct std::hash<IntVec2> {
    size_t operator()(IntVec2 v) const { return static_cast<size_t>(v.x) * 65599 + static_cast<size_t>(v.y); }
};

// A position, usually (row, column), with a set of directions.
struct Vec2WithDir {
    Vec2WithDir() = default;
    Vec2WithDir(Vec2 pos, MapOrdinalDirections dir) : position(pos), directions(dir) {}
    Vec2WithDir(int row, int col, MapOrdinalDirections dir) : position(IntVec2(row, col)), directions(dir) {}

    Vec2 position;
    MapOrdinalDirections directions = MapOrdinalDirections::None;
};

// The range of sizes that a footprint may have.
struct GridDimensions {
    // Throws std::invalid_argument if a minimum is above its maximum.
    GridDimensions(int minRows = 0, int maxRows = 0, int minCols = 0, int maxCols = 0);

    bool IsValid(bool throwException = false) const;
    std::string ToString() const;

    int MinRows, MaxRows, MinCols, MaxCols;
};

// One number for each compass direction. Mind the order: south comes before south-east.
struct OrdinalMagnitude {
    constexpr explicit OrdinalMagnitude(int all = 0) : OrdinalMagnitude(all, all, all, all, all, all, all, all) {}
    constexpr OrdinalMagnitude(int north, int northEast, int east, int south, int southEast, int southWest, int west,
                               int northWest)
        : north(north),
          northEast(northEast),
          east(east),
          south(south),
          southEast(southEast),
          southWest(southWest),
          west(west),
          northWest(northWest) {}

    static const OrdinalMagnitude zero, one;

    int north, northEast, east, south, southEast, southWest, west, northWest;
};

inline constexpr OrdinalMagnitude OrdinalMagnitude::zero{0}, OrdinalMagnitude::one{1};
