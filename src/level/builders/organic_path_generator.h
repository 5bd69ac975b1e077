#pragma once

class TileGrid;
class TileSet;

// Lays a tile set's irregular paths over open floor. Each grows from a seed of 2 x 2 cells, two cells at a time, and
// keeps clear of walls, pits, decorations and paths of another kind.
class OrganicPathGenerator {
public:
    static void GenerateOrganicPaths(const TileGrid& tileGrid, const TileSet& tileSet);
};
