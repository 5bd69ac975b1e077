#include <gtest/gtest.h>

#include "core/directions.h"
#include "ui/store/skill_store_grid.h"

namespace {

struct Move {
    int from;
    InputDirection direction;
    int to;
};

// Seven entries: two full rows and a last row holding only the first column.
TEST(SkillStoreGrid, StepsWrapWithinRowsAndBetweenFirstAndLastRow) {
    constexpr int count = 7;
    const Move moves[] = {
        {2, InputDirection::Right, 0}, {6, InputDirection::Right, 6}, {0, InputDirection::Right, 1},
        {3, InputDirection::Left, 5},  {6, InputDirection::Left, 6},  {4, InputDirection::Left, 3},
        {1, InputDirection::Up, 4},    {0, InputDirection::Up, 6},    {4, InputDirection::Up, 1},
        {5, InputDirection::Down, 2},  {3, InputDirection::Down, 6},  {6, InputDirection::Down, 0},
    };
    for (const Move& move : moves)
        EXPECT_EQ(SkillStoreGrid::Step(move.from, count, move.direction), move.to)
            << "from " << move.from << " going " << static_cast<int>(move.direction);
}

// Walking down a list of five rows, three in view, the selected row never leaves the view, and the list moves
// only once the selection passes its edge.
TEST(SkillStoreGrid, ScrollKeepsTheSelectedRowInViewAndMovesNoMoreThanItMust) {
    constexpr int rows = 5, hidden = rows - SkillStoreGrid::skillsPerColumn;
    const auto topRow = [](float position) { return static_cast<int>(std::lround((1 - position) * hidden)); };
    float position = 1;
    const int expectedTop[] = {0, 0, 0, 1, 2};
    for (int row = 0; row < rows; ++row) {
        position = SkillStoreGrid::ScrollFor(position, row, rows);
        EXPECT_GE(position, 0.0f);
        EXPECT_LE(position, 1.0f);
        EXPECT_EQ(topRow(position), expectedTop[row]) << "row " << row;
    }
    // Back up: the view holds until the selection reaches its top edge.
    EXPECT_EQ(topRow(position = SkillStoreGrid::ScrollFor(position, 3, rows)), 2);
    EXPECT_EQ(topRow(position = SkillStoreGrid::ScrollFor(position, 1, rows)), 1);
    EXPECT_EQ(topRow(SkillStoreGrid::ScrollFor(position, 0, rows)), 0);
    // A list that fits its view stays at the top.
    EXPECT_EQ(SkillStoreGrid::ScrollFor(0.0f, 1, 2), 1.0f);
}

}  // namespace
