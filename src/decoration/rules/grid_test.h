#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "core/int_comparison.h"
#include "level/grid/grid.h"

class TileGrid;

// A cell of a grid, and its place in the footprint that is being tried. A question about one tile gives only the cell.
struct FootprintCell {
    int row = 0, col = 0;
    int rowOffset = 0, colOffset = 0;
    int rowCount = 0, colCount = 0;
};

// As a row or column of a footprint: the last one, whatever the size.
inline constexpr int lastLine = -1;
constexpr int ResolveLine(int line, int count) { return line == lastLine ? count - 1 : line; }

// A rule: one question about one cell. It can be kept to some rows and columns of a footprint, and passes elsewhere.
template <class TGrid>
class GridTest {
public:
    virtual ~GridTest() = default;

    bool Test(const TGrid& grid, const FootprintCell& cell) const {
        if (conditionalRows.empty() && conditionalCols.empty()) return InternalTest(grid, cell) != inverse;
        return !ShouldDoTest(cell) || InternalTest(grid, cell) != inverse;
    }
    bool ShouldDoTest(const FootprintCell& cell) const {
        return Applies(conditionalRows, cell.rowOffset, cell.rowCount) &&
               Applies(conditionalCols, cell.colOffset, cell.colCount);
    }
    // The question itself, without the conditions and the inversion.
    virtual bool InternalTest(const TGrid& grid, const FootprintCell& cell) const = 0;
    // Whether Test gives one answer for a cell wherever it lies in whichever footprint.
    bool HoldsEverywhere() const { return ofCellAlone && conditionalRows.empty() && conditionalCols.empty(); }
    // Whether Test gives one answer for a cell at the first row and column of a footprint, whatever its size: only
    // the last line of a footprint moves with its size.
    bool HoldsAtEveryOrigin() const {
        const auto fixed = [](const std::vector<int>& lines) {
            return std::ranges::find(lines, lastLine) == lines.end();
        };
        return ofCellAlone && fixed(conditionalRows) && fixed(conditionalCols);
    }

    int priority = 0;  // A group asks the lowest first.
    bool inverse = false;
    // Whether its question reads only the grid around the cell, and so gives one answer wherever the cell lies in
    // whichever footprint.
    bool ofCellAlone = false;
    IntComparisonType comparisonType = IntComparisonType::Equals;
    std::vector<int> conditionalRows, conditionalCols;  // Empty for all.

private:
    bool Applies(const std::vector<int>& lines, int offset, int count) const {
        for (const int line : lines) {
            const int resolved = ResolveLine(line, count);
            if (resolved >= 0 && Compare(offset, comparisonType, resolved)) return true;
        }
        return lines.empty();
    }
};

// Compares the cell's row in the footprint or, without `useOffset`, in the grid.
template <class TGrid>
class GridRowTest : public GridTest<TGrid> {
public:
    explicit GridRowTest(int row, bool useOffset = true, IntComparisonType comparison = IntComparisonType::Equals)
        : useOffset(useOffset), row(row) {
        this->comparisonType = comparison;
    }
    bool InternalTest(const TGrid&, const FootprintCell& cell) const override {
        return Compare(useOffset ? cell.rowOffset : cell.row, this->comparisonType, ResolveLine(row, cell.rowCount));
    }

private:
    bool useOffset;
    int row;
};

// The same for its column.
template <class TGrid>
class GridColTest : public GridTest<TGrid> {
public:
    explicit GridColTest(int col, bool useOffset = true, IntComparisonType comparison = IntComparisonType::Equals)
        : useOffset(useOffset), col(col) {
        this->comparisonType = comparison;
    }
    bool InternalTest(const TGrid&, const FootprintCell& cell) const override {
        return Compare(useOffset ? cell.colOffset : cell.col, this->comparisonType, ResolveLine(col, cell.colCount));
    }

private:
    bool useOffset;
    int col;
};

using TileGridTest = GridTest<TileGrid>;
using TileGridRowTest = GridRowTest<TileGrid>;
using TileGridColTest = GridColTest<TileGrid>;
using IntGridColTest = GridColTest<IntGrid>;

// A shared handle to a rule that never changes. Narrowing it gives a changed copy.
//
//     TerrainTypeTest::Wall().Rows({2, 3, 4}).Cols({0, lastLine})
class TileRule {
public:
    template <std::derived_from<TileGridTest> T>
    TileRule(T rule)
        : test(std::make_shared<T>(std::move(rule))),
          copy([](const TileGridTest& original) -> std::shared_ptr<TileGridTest> {
              return std::make_shared<T>(static_cast<const T&>(original));
          }),
          atEveryOrigin(test->HoldsAtEveryOrigin()) {}

    const TileGridTest* operator->() const { return test.get(); }
    // The rule's own answer, found once, as it never changes.
    bool HoldsAtEveryOrigin() const { return atEveryOrigin; }

    TileRule Rows(std::vector<int> rows) const { return With(&TileGridTest::conditionalRows, std::move(rows)); }
    TileRule Cols(std::vector<int> cols) const { return With(&TileGridTest::conditionalCols, std::move(cols)); }
    TileRule RowsAfter(int row) const {
        return Rows({row}).With(&TileGridTest::comparisonType, IntComparisonType::GreaterThan);
    }
    TileRule Inverted() const { return With(&TileGridTest::inverse, !test->inverse); }

private:
    template <class Value>
    TileRule With(Value TileGridTest::*field, Value value) const {
        const std::shared_ptr<TileGridTest> changed = copy(*test);
        (*changed).*field = std::move(value);
        TileRule result = *this;
        result.test = changed;
        result.atEveryOrigin = changed->HoldsAtEveryOrigin();
        return result;
    }

    std::shared_ptr<const TileGridTest> test;
    std::shared_ptr<TileGridTest> (*copy)(const TileGridTest&);
    bool atEveryOrigin;
};

// Rules that must all pass, each with its own conditions and inversion. An empty group passes.
class GridTestGroup {
public:
    GridTestGroup() = default;
    GridTestGroup(std::initializer_list<TileRule> rules) {
        for (const TileRule& rule : rules) Add(rule);
    }

    void Add(TileRule newTest) {
        const auto later = [&](const TileRule& test) { return test->priority > newTest->priority; };
        const auto place = std::ranges::find_if(tests, later);
        tests.insert(place, std::move(newTest));
    }
    bool Test(const TileGrid& grid, const FootprintCell& cell) const {
        for (const TileRule& test : tests) {
            if (!test->Test(grid, cell)) return false;
        }
        return true;
    }

private:
    std::vector<TileRule> tests;
};
