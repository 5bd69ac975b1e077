/*
 * Tests and carries out the placing of a room's or hallway's tiles on the floor grid, and tidies
 * the finished floor. A source grid becomes a working grid, which marks the cells it would take up
 * and gives a room its border. Its doorways are then cut open, and it is checked against the floor
 * at an offset. If it fits, its tiles are copied and shared with the floor. Once the rooms stand,
 * small gaps between floors are filled and doorways that lead nowhere lose their marks.
 */
#include "level/layout/layout_grids.h"

#include "core/directions.h"
#include "core/geometry.h"
#include "core/grid_types.h"
#include "engine/base/ref.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_generator.h"
#include "level/level.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"

namespace {

using Fit = LayoutGeneratorHelper::Fit;
using Terrain = Tile::TerrainType;

constexpr int block = LayoutGenerator::floorBlockSize, margin = LayoutGenerator::stagePadding;
constexpr GridPadding border = Room::roomPadding;

// Placed cells keep out of a band as wide as the overlay's on every side of the floor: the overlay is drawn only that
// far in from the grid's edges, so floor nearer to the last rows and columns than that would open onto nothing.
bool IsValidPosition(IntVec2 cell, const TileGrid& floor) {
    // With a margin of 8, a floor of 100 rows takes cells in rows 8 to 91.
    return cell.x >= margin && cell.y >= margin && cell.x < floor.RowCount() - margin &&
           cell.y < floor.ColCount() - margin;
}

// An empty cell is free. A taken one can be shared only when both sides are hallways and the tile
// there is passable, so hallways may cross but rooms may not overlap.
Fit CanPlaceTile(IntVec2 cell, const TileGrid& floor, bool isHallway) {
    if (!IsValidPosition(cell, floor)) return Fit::Blocked;
    const Tile* existing = floor.Find(cell);
    if (!existing) return Fit::Free;
    const bool mergesHallways = isHallway && existing->roomStub && existing->roomStub->type == RoomType::Hallway;
    return existing->terrain != Terrain::Impassable && mergesHallways ? Fit::Merges : Fit::Blocked;
}

// Where a cell of the working grid lies in its source.
IntVec2 SourceCell(const WorkingGrid& grid, int row, int col) {
    // A room's working grid is larger than its source by the border, so its border cells map to
    // places outside the source, such as row -1, where there is no tile.
    return grid.isRoom ? IntVec2(row - border.top, col - border.left) : IntVec2(row, col);
}

// The cover keeps decorations off, since it is not really floor.
void CoverPit(Tile& tile) {
    tile.terrain = Terrain::Floor;
    tile.pitOverrideType = Tile::FloorType::Center;
    for (TileLayer layer : {TileLayer::Floor, TileLayer::FloorDoodad, TileLayer::FloorDoodad2, TileLayer::FloorDoodad3})
        tile.layers[layer].hasDoodad = true;
    tile.layers[TileLayer::Floor].flipX = true;
}

// Looks one block away from the corner in each direction. From (20, 20), up is (16, 20), right is
// (20, 24) and the diagonal between them is (16, 24). A gap either joins two opposite sides with
// nothing on the other two, or completes a bend whose diagonal is not floor.
bool IsGapBetweenFloors(const TileGrid& floor, IntVec2 corner) {
    const auto isFloor = [&](int down, int right) {
        return floor.Holds(corner.x + down * block, corner.y + right * block, &Tile::IsFloor);
    };
    const bool up = isFloor(-1, 0), down = isFloor(1, 0), left = isFloor(0, -1), right = isFloor(0, 1);
    if ((up && down && !left && !right) || (left && right && !up && !down)) return true;
    return (up && right && !isFloor(-1, 1)) || (up && left && !isFloor(-1, -1)) || (down && right && !isFloor(1, 1)) ||
           (down && left && !isFloor(1, -1));
}

}  // namespace

// The cast needs both enums to give the four sides the same values.
IntVec2 LayoutGeneratorHelper::Outward(MapDirections side) {
    return Geometry::GetDirectionalOffset(static_cast<MapOrdinalDirections>(side));
}

// The result points at the source and does not copy it, so the source must outlive it. Connections
// are noted in the working grid's coordinates, which for a room include the border.
WorkingGrid LayoutGeneratorHelper::GetAdjustedTileGrid(const TileGrid& source, const RoomStub::Ptr& stub, bool isRoom) {
    WorkingGrid grid{&source, stub, isRoom};
    const IntVec2 grown = isRoom ? IntVec2(border.top + border.bottom, border.left + border.right) : IntVec2::zero;
    grid.filled = BoolGrid(source.RowCount() + grown.x, source.ColCount() + grown.y);
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            const IntVec2 at = SourceCell(grid, row, col);
            const Tile* tile = source.Find(at);
            // A room claims its whole rectangle, holes and border included, which keeps neighbours
            // off. A hallway claims only the cells where it has tiles.
            grid.filled(row, col) = tile || isRoom;
            if (tile && tile->connection != Tile::ConnectionType::None)
                grid.foundConnDict[{row, col}] = tile->connection;
        }
    }
    return grid;
}

// Must run before CanPlaceGrid, because the border in front of a doorway would otherwise collide
// with whatever the doorway is to join.
void LayoutGeneratorHelper::PaveConnectionPaths(WorkingGrid& grid, MapDirections facing) {
    std::map<IntVec2, int> placeInDoorway;
    for (const auto& [cell, connection] : grid.foundConnDict) {
        const IntVec2 step = Outward(SideOf(connection));
        // Frees the cells from just outside the doorway to the grid's edge. The doorway's own cell
        // stays filled.
        for (IntVec2 beyond = cell + step; grid.filled.InBounds(beyond.x, beyond.y); beyond = beyond + step)
            grid.filled(beyond.x, beyond.y) = false;
        if (SideOf(connection) != facing) continue;
        // Numbers the cells along each doorway, which works only if a cell's predecessor is
        // visited first. A doorway 8 cells wide gets places 0 to 7 and anchors at 0 and 4, one for
        // each connection's width. A separate doorway starts again at 0.
        const auto previous = placeInDoorway.find(cell - Along(facing));
        const int place = placeInDoorway[cell] = previous == placeInDoorway.end() ? 0 : previous->second + 1;
        if (place % block == 0) grid.anchors.push_back(cell);
    }
    // Erased after the loop, since the loop is still walking that dictionary. The marks that
    // remain belong to the other sides.
    for (const auto& entry : placeInDoorway) grid.foundConnDict.erase(entry.first);
}

// The worst cell decides, so std::max needs Fit to be ordered Free, Merges, Blocked. Cells that
// are not filled do not count, which lets a cut doorway lie over existing floor.
Fit LayoutGeneratorHelper::CanPlaceGrid(const WorkingGrid& grid, const TileGrid& floor, IntVec2 offset) {
    const bool isHallway = grid.stub && grid.stub->type == RoomType::Hallway;
    Fit fit = Fit::Free;
    for (int row = 0; row < grid.RowCount() && fit != Fit::Blocked; ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (grid.filled(row, col)) fit = std::max(fit, CanPlaceTile(offset + IntVec2(row, col), floor, isHallway));
        }
    }
    return fit;
}

// Copies each tile, so that the stub's source stays unchanged for its next use. Filled cells
// without a source tile become impassable walls. The stub set on each tile is what CanPlaceTile
// later reads to tell hallways from rooms.
TileGrid LayoutGeneratorHelper::TilesOf(const WorkingGrid& grid) {
    TileGrid tiles(grid.RowCount(), grid.ColCount());
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (!grid.filled(row, col)) continue;
            const Tile* tile = grid.source->Find(SourceCell(grid, row, col));
            tiles.Set(row, col, tile ? tile->Copy() : Tile::Make(Terrain::Impassable))->roomStub = grid.stub;
        }
    }
    return tiles;
}

// The floor shares these tiles with the grid, and covering a pit changes them in place. Pass the
// copies from TilesOf, not a stub's own grid.
void LayoutGeneratorHelper::CopyOntoFloor(const TileGrid& grid, TileGrid& floor, IntVec2 offset) {
    grid.ForEachTile([&](Tile& tile, int row, int col) {
        if (Level::removeAllPits && tile.IsPit()) CoverPit(tile);
        floor.Set(offset.x + row, offset.y + col, grid.Share(row, col));
    });
}

void LayoutGeneratorHelper::FillMissedConnections(TileGrid& floor) {
    // Blocks line up with the first room's own cells, which lie inside its border.
    std::vector<IntVec2> gaps;
    for (int row = margin; row < floor.RowCount() - margin; row += block) {
        for (int col = margin + border.left; col < floor.ColCount() - margin; col += block) {
            // Gaps are gathered before any is filled, so that a new filler block does not count as
            // floor when its neighbours are judged.
            if (!floor.IsValidTile(row, col) && IsGapBetweenFloors(floor, {row, col})) gaps.emplace_back(row, col);
        }
    }
    const auto filler = std::make_shared<const RoomStub>(RoomType::Hallway);
    for (IntVec2 corner : gaps) {
        // The first pass looked only at the corner cell. A block with a tile anywhere else in it
        // is left alone, so nothing placed is overwritten.
        if (TileGridSection(floor, corner.x, corner.y, block, block).ValidTileCount() > 0) continue;
        // Walks the block row by row: with a block of 4, n = 6 is row 1, column 2.
        for (int n = 0; n < block * block; ++n)
            floor.Set(corner.x + n / block, corner.y + n % block, Tile::Make(Terrain::Floor))->roomStub = filler;
    }
}

void LayoutGeneratorHelper::RemoveExtraConnectionsFromSectionList(const TileGrid& floor,
                                                                  const std::vector<PlacedRoom>& rooms) {
    for (const auto& [section, room] : rooms) {
        room->SetConnectionInfo();
        // A mark's row and column count from the room's first cell inside the border, while the
        // section starts at the border's corner.
        const IntVec2 origin(section.rowOffset + border.top, section.colOffset + border.left);
        for (const TilePtr& mark : room->allConnections) {
            const IntVec2 beyond = origin + IntVec2(mark->row, mark->col) + Outward(SideOf(mark->connection));
            // The mark is a shared tile, so clearing it here changes the room's own tile. A pit
            // beyond the doorway counts as a way on.
            if (!floor.Holds(beyond.x, beyond.y, &Tile::IsFloorOrPit)) mark->connection = Tile::ConnectionType::None;
        }
    }
}
