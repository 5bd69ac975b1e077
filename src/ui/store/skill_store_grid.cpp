/*
 * Pure index and scroll arithmetic for the arcana grid, without state: the caller passes the
 * current index or position and stores the result.
 */
#include "ui/store/skill_store_grid.h"
#include "core/directions.h"

#include <algorithm>
#include <cmath>

int SkillStoreGrid::Step(int index, int count, InputDirection direction) {
    if (count <= 0) return 0;
    // Index of the last row's first entry: 8 entries give 7 / 3 * 3 = 6. From 7, Right finds no
    // entry 8 and returns to 6; from 2, Up tries 6 + 2 = 8 and settles for 5.
    const int lastRowStart = (count - 1) / skillsPerRow * skillsPerRow;
    switch (direction) {
        case InputDirection::Right:
            if (index % skillsPerRow == skillsPerRow - 1) return index - (skillsPerRow - 1);
            return index + 1 >= count ? lastRowStart : index + 1;
        case InputDirection::Left:
            if (index % skillsPerRow == 0) return std::min(index + skillsPerRow - 1, count - 1);
            return index - 1;
        case InputDirection::Up: {
            if (index >= skillsPerRow) return index - skillsPerRow;
            const int wrapped = lastRowStart + index;
            return wrapped < count ? wrapped : wrapped - skillsPerRow;
        }
        case InputDirection::Down: {
            const int next = index + skillsPerRow;
            return next < count ? next : index % skillsPerRow;
        }
        default: return index;
    }
}

float SkillStoreGrid::ScrollFor(float current, int row, int rows) {
    const int hidden = rows - skillsPerColumn;
    if (hidden <= 0) return 1;
    // The first row in view, counted from the top, as the current position leaves it.
    int top = static_cast<int>(std::lround((1 - std::clamp(current, 0.0f, 1.0f)) * static_cast<float>(hidden)));
    // With 5 rows, 2 are hidden. From position 1, row 3 lies below rows 0 to 2, so top becomes 1
    // and the result 0.5.
    if (row < top) top = row;
    if (row > top + skillsPerColumn - 1) top = row - (skillsPerColumn - 1);
    top = std::clamp(top, 0, hidden);
    return 1 - static_cast<float>(top) / static_cast<float>(hidden);
}
