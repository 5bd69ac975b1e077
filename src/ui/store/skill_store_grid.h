#pragma once

#include "core/directions.h"

// How the skill store's arcana grid moves its selection and scrolls: entries fill rows of three from the top, and the
// list shows three rows at a time.
class SkillStoreGrid {
public:
    static constexpr int skillsPerRow = 3;
    static constexpr int skillsPerColumn = 3;

    // The entry reached from `index` by one step of the stick in a grid of `count` entries. Sideways steps wrap
    // within their row; upward and downward steps wrap between the first and the last row, and an upward wrap into
    // a column that the last row lacks lands on the row above it.
    static int Step(int index, int count, InputDirection direction);

    // The vertical scroll position (1 at the top, 0 at the bottom) that shows `row` of `rows`, moving from `current`
    // only as far as it must.
    static float ScrollFor(float current, int row, int rows);

    static int RowsFor(int count) { return (count + skillsPerRow - 1) / skillsPerRow; }
};
