#pragma once

#include <optional>

#include "core/directions.h"
#include "core/grid_types.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

struct FootprintCell;
class TileGrid;

// A small matrix that a decoration stamps on its footprint. It lies as on the map, row 0 at the top, whichever way the
// footprint grows from its origin.
class IGridDecorator {
public:
    virtual ~IGridDecorator() = default;

    // Rows and columns.
    virtual IntVec2 Size() const = 0;
    // Stamps what belongs to that cell of the footprint on the tile `shift` away from it.
    void Apply(const TileGrid& tileGrid, const FootprintCell& cell, MapOrdinalDirections direction,
               IntVec2 shift = {}) const;

protected:
    virtual void ApplyTileChanges(Tile& tile, int decoRow, int decoCol) const = 0;
};

template <class T>
class GridDecorator : public IGridDecorator {
public:
    explicit GridDecorator(Grid<T> grid) : grid(std::move(grid)) {}
    IntVec2 Size() const override { return {grid.RowCount(), grid.ColCount()}; }

protected:
    Grid<T> grid;
};

// The layer that each cell of a stamp writes: one for all, or a picture such as "O O / W3 W3 / F .", in which O, W and
// F are the overlay's, the wall's and the floor's doodad layers and a dot leaves the cell alone.
class CellLayers {
public:
    CellLayers(TileLayer layer) : tileLayerName(layer) {}
    // Throws std::invalid_argument for an unknown word.
    CellLayers(const char* picture);

    std::optional<TileLayer> At(int row, int col) const {
        return tileLayerName ? tileLayerName : tileLayerNames(row, col);
    }
    // Of the picture.
    IntVec2 Size() const { return {tileLayerNames.RowCount(), tileLayerNames.ColCount()}; }

private:
    std::optional<TileLayer> tileLayerName;
    Grid<std::optional<TileLayer>> tileLayerNames;
};

// Sets or clears doodad marks.
class HasDoodadGridDecorator : public GridDecorator<bool> {
public:
    HasDoodadGridDecorator(BoolGrid marks, CellLayers layers)
        : GridDecorator(std::move(marks)), layers(std::move(layers)) {}
    // One value for the whole picture.
    explicit HasDoodadGridDecorator(const CellLayers& picture, bool hasDoodad = true);

private:
    void ApplyTileChanges(Tile& tile, int decoRow, int decoCol) const override;

    CellLayers layers;
};

// Overwrites one field of each tile.
template <class T, T Tile::*field>
class TileFieldDecorator : public GridDecorator<T> {
public:
    using GridDecorator<T>::GridDecorator;

private:
    void ApplyTileChanges(Tile& tile, int decoRow, int decoCol) const override {
        tile.*field = this->grid(decoRow, decoCol);
    }
};

using ObstacleGridDecorator = TileFieldDecorator<bool, &Tile::obstacle>;
using TerrainGridDecorator = TileFieldDecorator<Tile::TerrainType, &Tile::terrain>;

// What the stamps of tiles of one decoration have in common.
struct TileSetIDGridDecoTemplate {
    CellLayers layers;
    std::string tileSetName = {};  // Empty for the floor's own.
    bool markHasDoodad = true;
};

// Lays tiles by id; 0 leaves a cell alone.
class TileSetIDGridDecorator : public GridDecorator<int> {
public:
    TileSetIDGridDecorator(IntGrid tileSetIDs, TileSetIDGridDecoTemplate decoTemplate)
        : GridDecorator(std::move(tileSetIDs)), decoTemplate(std::move(decoTemplate)) {}

private:
    void ApplyTileChanges(Tile& tile, int decoRow, int decoCol) const override;

    TileSetIDGridDecoTemplate decoTemplate;
};

// One variant of a decoration: stamps of one size, applied in order.
struct GridDecoGroup {
    IntVec2 Size() const { return decorators.front()->Size(); }

    std::string name;
    std::vector<std::shared_ptr<const IGridDecorator>> decorators;
};

// A decoration's variants. A placement takes one, and with it its footprint.
class GridDecoGroupManager {
public:
    // Throws std::invalid_argument if the size is not that of the group.
    void Add(const std::string& decoGroupName, std::shared_ptr<const IGridDecorator> newGridDeco);

    const std::vector<GridDecoGroup>& Groups() const { return groups; }
    std::vector<const GridDecoGroup*> GroupsOfSize(IntVec2 size) const;
    // The different sizes, in the order of their first groups.
    const std::vector<IntVec2>& AvailableDimensions() const { return availableDimensions; }

private:
    std::vector<GridDecoGroup> groups;
    std::vector<IntVec2> availableDimensions;
};
