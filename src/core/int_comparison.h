/*
 * Lets a comparison be chosen by value at run time, and then applies it to two operands of one
 * type.
 */
#pragma once

#include "engine/base/named_enum.h"

NAMED_ENUM(IntComparisonType, Equals, GreaterThan, LessThan, NotEquals, GreaterThanEquals, LessThanEquals);

// Whether `value` stands so to `bound`.
template <class T>
constexpr bool Compare(T value, IntComparisonType comparison, T bound) {
    switch (comparison) {
        case IntComparisonType::Equals: return value == bound;
        case IntComparisonType::GreaterThan: return value > bound;
        case IntComparisonType::LessThan: return value < bound;
        case IntComparisonType::NotEquals: return value != bound;
        case IntComparisonType::GreaterThanEquals: return value >= bound;
        case IntComparisonType::LessThanEquals: return value <= bound;
    }
    // Reached only by a number cast to the enum that matches none of its names.
    return false;
}
