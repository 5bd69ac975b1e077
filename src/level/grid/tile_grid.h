#pragma once

#include <functional>
#include <vector>

#include "core/directions.h"
#include "core/grid_types.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

// A bare matrix of tiles; an empty pointer is an empty cell.
using TileMap = Grid<TilePtr>;
using TerrainGrid = Grid<Tile::TerrainType>;

// One of the eight steps from a cell, as (row, column).
struct NeighbourStep {
    MapOrdinalDirections direction;
    IntVec2 offset;
};

// The four sides come first.
inline constexpr std::array<NeighbourStep, 8> neighbourSteps = {{{MapOrdinalDirections::East, {0, 1}},
                                                                 {MapOrdinalDirections::North, {-1, 0}},
                                                                 {MapOrdinalDirections::South, {1, 0}},
                                                                 {MapOrdinalDirections::West, {0, -1}},
                                                                 {MapOrdinalDirections::NorthEast, {-1, 1}},
                                                                 {MapOrdinalDirections::SouthEast, {1, 1}},
                                                                 {MapOrdinalDirections::SouthWest, {1, -1}},
                                                                 {MapOrdinalDirections::NorthWest, {-1, -1}}}};

// The cells that one layer draws, in row-major order, and the tile set of each.
struct LayerVertexData {
    struct Quad {
        IntVec2 cell;
        int subMesh;  // A place in tileSetNames.
    };

    std::vector<Quad> quads;
    std::vector<std::string> tileSetNames;  // In order of first use.
};

// The tiles of a room or of a whole floor. A const grid cannot gain or lose tiles, but its tiles can change. A copy
// holds copies of the tiles (Tile::Copy). A `test` takes a const Tile&, and may be a member such as &Tile::IsFloor.
class TileGrid : public TileMap {
public:
    // The rows of wall face that stand above a floor or pit.
    static constexpr int wallHeight = 3;

    TileGrid() = default;
    TileGrid(int rows, int cols) : TileMap(rows, cols) {}
    explicit TileGrid(const TileMap& tileMap);
    TileGrid(const TileGrid& other) : TileGrid(static_cast<const TileMap&>(other)) {}
    TileGrid(TileGrid&&) = default;
    TileGrid& operator=(const TileGrid& other) { return *this = TileGrid(other); }
    TileGrid& operator=(TileGrid&&) = default;

    // None for an empty cell. Throws outside the grid.
    Tile* operator()(int row, int col) const { return Checked(row, col).get(); }
    // None for an empty cell and outside the grid.
    Tile* Find(int row, int col) const { return InBounds(row, col) ? Row(row)[col].get() : nullptr; }
    Tile* Find(IntVec2 cell) const { return Find(cell.x, cell.y); }
    bool IsValidTile(int row, int col) const { return Find(row, col); }
    // For another grid or a list to hold the same tile.
    const TilePtr& Share(int row, int col) const { return Checked(row, col); }
    // Stores a tile, or none, and tells it its row and column (a section does not).
    Tile* Set(int row, int col, TilePtr tile);
    // The cell's tile, which is made, with no terrain, if there is none.
    Tile& GetOrAdd(int row, int col);
    int ValidTileCount() const;

    // Calls visit(Tile&, int row, int col) for each tile in row-major order.
    template <class Visit>
    void ForEachTile(Visit&& visit) const {
        ForEachTileInRows(0, RowCount(), visit);
    }
    // The same for the rows from `first` up to `end`, as far as the grid has them.
    template <class Visit>
    void ForEachTileInRows(int first, int end, Visit&& visit) const {
        for (int row = std::max(first, 0); row < std::min(end, RowCount()); ++row) {
            for (int col = 0; col < ColCount(); ++col) {
                if (Tile* tile = Row(row)[col].get()) visit(*tile, row, col);
            }
        }
    }

    // Whether the cell holds a tile that passes.
    template <class Test>
    bool Holds(int row, int col, Test&& test) const {
        const Tile* tile = Find(row, col);
        return tile && std::invoke(test, *tile);
    }
    // The directions of the neighbours that exist and pass.
    template <class Test>
    MapOrdinalDirections CheckAdjacentTiles(int row, int col, Test&& test, bool cardinalOnly = false) const {
        MapOrdinalDirections passing = MapOrdinalDirections::None;
        for (const auto& [direction, offset] : std::span(neighbourSteps).first(cardinalOnly ? 4 : 8)) {
            if (Holds(row + offset.x, col + offset.y, test)) passing |= direction;
        }
        return passing;
    }
    MapOrdinalDirections GetAdjacentTerrainDirs(int row, int col, Tile::TerrainType terrain) const {
        return CheckAdjacentTiles(row, col, [terrain](const Tile& tile) { return tile.terrain == terrain; });
    }
    // The cell's place in the area of the tiles that pass; None for an empty cell.
    template <class Test>
    Tile::FloorType GetFloorType(int row, int col, Test&& test) const {
        return IsValidTile(row, col) ? FloorTypeOf(CheckAdjacentTiles(row, col, test)) : Tile::FloorType::None;
    }
    // How many tiles pass along a line of `maxTiles` cells that begins at this one.
    int CountTilesInDir(int row, int col, const std::function<bool(const Tile&)>& test, MapOrdinalDirections dir,
                        bool excludeFirstTile = true, int maxTiles = 40, bool endOnFailure = true) const;

    // A larger grid around the same tiles, which then give their places in the new one.
    TileGrid Padded(int topPadding = 0, int rightPadding = 0, int botPadding = 0, int leftPadding = 0) const;
    // Raises a wall face above every floor and pit, and floors over the gaps that are too low for one.
    void FinalizeTerrain();

    // Whether a cell draws nothing on a layer.
    static bool SkipTile(const Tile* curTile, TileLayer layer);
    // Fills layerVertexData, unless it is filled already.
    void InitLayerVertices(bool forceVertexUpdate = false, const std::string& forceTileSet = {});
    // Brings one layer of it up to date.
    void InitVertices(TileLayer layer, const std::string& forceTileSet = {});

    // Logs a mark for each cell: "terrain", "overlay", "connection", "tilesetid", "obstacle", "hasenemy" or
    // "hasdoodad".
    void Print(std::string_view layerName = "terrain", std::optional<TileLayer> tileLayer = {}) const;
    void PrintTileCount() const;

    // One for each TileLayer, or none before InitLayerVertices.
    std::vector<LayerVertexData> layerVertexData;

    // The place in an area of a cell with these neighbours in it.
    static Tile::FloorType FloorTypeOf(MapOrdinalDirections neighbours);

protected:
    TileGrid(const TileGrid& parent, int rowOffset, int colOffset, int rows, int cols)
        : TileMap(parent, rowOffset, colOffset, rows, cols), isSection(true) {}

private:
    bool isSection = false;
};

// A window onto part of a grid, with coordinates of its own. It shares the parent's cells, and so do its copies.
// Throws std::out_of_range if it does not fit inside.
class TileGridSection : public TileGrid {
public:
    TileGridSection(const TileGrid& tileGrid, int rowOffset, int colOffset, int rowCount, int colCount)
        : TileGrid(tileGrid, rowOffset, colOffset, rowCount, colCount), rowOffset(rowOffset), colOffset(colOffset) {}
    TileGridSection(const TileGridSection& other)
        : TileGrid(other, 0, 0, other.Height(), other.Width()),
          rowOffset(other.rowOffset),
          colOffset(other.colOffset) {}
    TileGridSection(TileGridSection&&) = default;
    TileGridSection& operator=(const TileGridSection& other) { return *this = TileGridSection(other); }
    TileGridSection& operator=(TileGridSection&&) = default;

    int Width() const { return ColCount(); }
    int Height() const { return RowCount(); }

    // The parent's cell that is (0, 0) here.
    int rowOffset, colOffset;
};
