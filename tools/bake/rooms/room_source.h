#pragma once

#include <optional>

#include "bake/kit/node.h"
#include "level/grid/tile_grid.h"
#include "level/room/room_stub.h"

struct IntVec2;

namespace bake {

class Job;

// One entry of a .rooms file (docs/adding-a-room.md), read and checked.
class RoomSource {
public:
    // All but the parts, whose names begin with an underscore.
    static std::vector<RoomSource> All(Job& job);
    // By its template's id, "Rooms/<name>".
    static std::optional<RoomSource> Find(Job& job, const std::string& id);

    const std::string& Name() const { return name; }
    const TileGrid& Tiles() const { return tiles; }
    std::string MapPath() const { return "Data/Rooms/Maps/" + name + ".xml"; }
    // Part of a hand-made scene, and so not in the database.
    bool IsStandalone() const { return entry["standalone"].Bool(false); }
    RoomStub Stub() const;
    // As a .template file would have it.
    Node TemplateSource() const;

private:
    RoomSource(std::string name, Node entry);

    const Node* MarkOf(char symbol) const;
    void ReadTiles();
    void PaintBlock(IntVec2 block, char symbol);
    void CheckFitsFloors() const;
    void CheckDoorways() const;
    Node RoomFields() const;
    Node PlacedMarks() const;

    std::string name;
    Node entry;
    RoomType type;
    int scale;
    std::vector<std::string> map;
    TileGrid tiles;
};

}  // namespace bake
