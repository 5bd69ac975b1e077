#pragma once

#include "engine/base/ref.h"
#include "level/grid/tile_grid.h"

class Room;

// A room or hallway in a floor, and its window on the floor's grid, which is larger by Room::roomPadding.
struct PlacedRoom {
    TileGridSection section;
    Ref<Room> room;
};
