/*
 * Formats the grid types as text and checks that a footprint's size ranges are in order.
 */
#include "core/grid_types.h"
#include "engine/base/strings.h"

#include <stdexcept>

std::string IntVec2::ToString() const { return Format("IntVec2 ({}, {})", x, y); }

GridDimensions::GridDimensions(int minRows, int maxRows, int minCols, int maxCols)
    : MinRows(minRows), MaxRows(maxRows), MinCols(minCols), MaxCols(maxCols) {
    // Called for its exception alone: a range in the wrong order never becomes an object.
    IsValid(true);
}

bool GridDimensions::IsValid(bool throwException) const {
    // Equal limits are valid, so the default of four zeros passes.
    const bool valid = MaxRows >= MinRows && MaxCols >= MinCols;
    if (!valid && throwException) throw std::invalid_argument("Min value is larger than the max");
    return valid;
}

std::string GridDimensions::ToString() const {
    return Format("Min Rows: {}, Max Rows: {}, Min Cols: {}, Max Cols: {}", MinRows, MaxRows, MinCols, MaxCols);
}
