#pragma once

#include <map>

#include "core/directions.h"
#include "core/grid_types.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/room/room_stub.h"

struct PlacedRoom;

// A room or hallway on its way onto a floor: which of its cells will hold a tile, and its doorways. Most tries do not
// fit, so its tiles are copied (TilesOf) only once it is known to.
struct WorkingGrid {
    const TileGrid* source = nullptr;
    RoomStub::Ptr stub;
    bool isRoom = false;
    // The cells that will hold a tile, in the grown grid of a room.
    BoolGrid filled;
    // The doorway marks on every side but the one that faces the connection, in row-major order.
    std::map<IntVec2, Tile::ConnectionType> foundConnDict;
    // The cells of the facing side that may land on the connection: every fourth of each doorway.
    std::vector<IntVec2> anchors;

    int RowCount() const { return filled.RowCount(); }
    int ColCount() const { return filled.ColCount(); }
};

// The steps of a layout that need nothing but grids.
class LayoutGeneratorHelper {
public:
    // Merges is a hallway that crosses another.
    enum class Fit { Free, Merges, Blocked };

    // A room becomes a solid block with a border; a hallway stays as it is. The source must outlive it.
    static WorkingGrid GetAdjustedTileGrid(const TileGrid& source, const RoomStub::Ptr& stub, bool isRoom);
    // Clears the way out of each doorway, and finds the anchors.
    static void PaveConnectionPaths(WorkingGrid& grid, MapDirections facing);
    static Fit CanPlaceGrid(const WorkingGrid& grid, const TileGrid& floor, IntVec2 offset);
    // Copies of the source's tiles in the cells that it fills, the border of a room made of impassable ones, each
    // marked with the stub.
    static TileGrid TilesOf(const WorkingGrid& grid);
    static void CopyOntoFloor(const TileGrid& grid, TileGrid& floor, IntVec2 offset);

    // Floors over each empty block that parts two floors or lies in the crook between them.
    static void FillMissedConnections(TileGrid& floor);
    // Takes the marks off the rooms' doorways that lead nowhere.
    static void RemoveExtraConnectionsFromSectionList(const TileGrid& floor, const std::vector<PlacedRoom>& rooms);

    // One step out through a side, and one along it.
    static IntVec2 Outward(MapDirections side);
    static IntVec2 Along(MapDirections side) { return Outward(side).x != 0 ? IntVec2(0, 1) : IntVec2(1, 0); }
};
