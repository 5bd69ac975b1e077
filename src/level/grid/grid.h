#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/grid_types.h"
#include "engine/base/vector.h"
#include "engine/base/zeroed_pages.h"

namespace GridCells {

// Kinds whose default value may be all zero bytes, as fresh pages hold: a large grid of them is not cleared by writing
// it, so that a floor's grid of 512 x 512 cells holds the pages where its tiles lie, rather than all of them.
template <class T>
inline constexpr bool mayBeZeroed = std::is_scalar_v<T>;
template <class U>
inline constexpr bool mayBeZeroed<std::shared_ptr<U>> = true;

// Whether T's default value is all zero bytes here, found once.
template <class T>
bool DefaultIsZeroBytes() {
    static const bool zero = [] {
        alignas(T) unsigned char bytes[sizeof(T)];
        std::memset(bytes, 0xff, sizeof bytes);
        T* const made = new (bytes) T();
        const bool allZero = std::all_of(bytes, bytes + sizeof bytes, [](unsigned char byte) { return byte == 0; });
        made->~T();
        return allZero;
    }();
    return zero;
}

}  // namespace GridCells

// A rectangular matrix addressed by (row, column) from the top left. Cell (r, c) covers the world from (c, -r) to
// (c + 1, -r - 1). Indexing outside it throws std::out_of_range. A copy has cells of its own.
template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int rows, int cols) : rowCount(rows), colCount(cols), stride(cols) {
        if (rows < 0 || cols < 0) throw std::length_error("a grid cannot have a negative size");
        const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
        if constexpr (GridCells::mayBeZeroed<T>) {
            if (count * sizeof(T) >= ZeroedPages::worthFrom && GridCells::DefaultIsZeroBytes<T>()) {
                // The pages hold each cell's default value as they come.
                cells = std::shared_ptr<T[]>(static_cast<T*>(ZeroedPages::Take(count * sizeof(T))), Zeroed{count});
                return;
            }
        }
        cells.reset(new T[count]());
    }
    // Row by row; short rows end in default cells.
    Grid(std::initializer_list<std::initializer_list<T>> rows) : Grid(static_cast<int>(rows.size()), WidestOf(rows)) {
        int row = 0;
        for (const auto& values : rows) std::copy(values.begin(), values.end(), cells.get() + row++ * stride);
    }
    Grid(const Grid& other) : Grid(other.rowCount, other.colCount) {
        for (int row = 0; row < rowCount; ++row) std::copy_n(other.Row(row), colCount, Row(row));
    }
    Grid(Grid&& other) noexcept { Swap(other); }
    Grid& operator=(Grid other) noexcept {
        Swap(other);
        return *this;
    }

    int RowCount() const { return rowCount; }
    int ColCount() const { return colCount; }
    bool InBounds(int row, int col) const { return row >= 0 && col >= 0 && row < rowCount && col < colCount; }

    T& operator()(int row, int col) { return Checked(row, col); }
    const T& operator()(int row, int col) const { return Checked(row, col); }

    // Takes the other grid's size and cells.
    void Overwrite(const Grid& newGrid) { *this = newGrid; }

protected:
    // A window that shares the parent's cells.
    Grid(const Grid& parent, int rowOffset, int colOffset, int rows, int cols)
        : rowCount(rows), colCount(cols), stride(parent.stride) {
        if (rowOffset < 0 || colOffset < 0 || rowOffset + rows > parent.rowCount || colOffset + cols > parent.colCount)
            throw std::out_of_range("a section must lie inside its grid");
        cells = std::shared_ptr<T[]>(parent.cells, parent.Row(rowOffset) + colOffset);
    }

    T* Row(int row) const { return cells.get() + row * stride; }
    T& Checked(int row, int col) const {
        if (!InBounds(row, col)) throw std::out_of_range("the cell is outside the grid");
        return Row(row)[col];
    }

private:
    // Gives back cells in zeroed pages.
    struct Zeroed {
        size_t count;
        void operator()(T* first) const {
            std::destroy_n(first, count);
            ZeroedPages::GiveBack(first, count * sizeof(T));
        }
    };

    static int WidestOf(std::initializer_list<std::initializer_list<T>> rows) {
        size_t widest = 0;
        for (const auto& row : rows) widest = std::max(widest, row.size());
        return static_cast<int>(widest);
    }
    void Swap(Grid& other) noexcept {
        std::swap(rowCount, other.rowCount);
        std::swap(colCount, other.colCount);
        std::swap(stride, other.stride);
        cells.swap(other.cells);
    }

    int rowCount = 0, colCount = 0, stride = 0;
    std::shared_ptr<T[]> cells;
};

using BoolGrid = Grid<bool>;
using IntGrid = Grid<int>;

// Between cells and the space of the object that holds their grid.
constexpr Vec2 CellCorner(IntVec2 cell) { return {static_cast<float>(cell.y), static_cast<float>(-cell.x)}; }
constexpr Vec2 CellCenter(IntVec2 cell) { return CellCorner(cell) + Vec2(0.5f, -0.5f); }
constexpr Rect CellArea(IntVec2 cell) { return Rect::FromCenter(CellCenter(cell), Vec2::One); }
inline IntVec2 CellAt(Vec2 point) { return IntVec2::Floor({-point.y, point.x}); }
