#pragma once

#include <limits>

#include "engine/base/ordered_map.h"

class Decoration;
struct PlacedRoom;
class Room;
class TileGrid;

enum class DecorationMode { Room, Global };

// The rows of a grid from `first` up to `end`. A pass may go over a grid in bands, one after another, each where the
// last stopped: the one that starts at row 0 starts the pass afresh.
struct RowBand {
    int first = 0, end = std::numeric_limits<int>::max();
};

// The decorations of one theme, and the passes that try each of them on every cell of a grid. Run modifiers and relics
// may change the lists between floors.
class Decorator {
public:
    using List = std::vector<std::shared_ptr<Decoration>>;
    using Table = OrderedMap<std::string, std::shared_ptr<Decorator>>;

    // Sorts each list by priority.
    explicit Decorator(List firstPass = {}, List rooms = {}, List secondPass = {});

    // By the name of the tile set, from assets/Data/Decorations/Themes.yaml.
    static const Table& TileSetDecorators();
    // A tile set that has no decorator gets nothing.
    static void DecorateByTileSet(std::string_view tileSetName, const TileGrid& tileGrid, DecorationMode mode,
                                  const Room* room = nullptr, int pass = 0, RowBand rows = {});
    // For the pits that are dug into hallways, in every theme.
    static void SetPitsAllowed(bool allowed);

    void Decorate(const TileGrid& tileGrid, DecorationMode mode, const Room* room = nullptr, int pass = 0,
                  RowBand rows = {}) const;

    // The whole floor before its enemies, single rooms after them, and the whole floor at the end.
    List globalDecorations0, roomDecorations, globalDecorations1;
};

// Hallways have decorators of their own, which use only the list for rooms.
class HallwayDecorator {
public:
    static const Decorator::Table& TileSetHallwayDecorators();
    static void DecorateByTileSet(std::string_view tileSetName, const std::vector<PlacedRoom>& gridHallTupleList);
};
