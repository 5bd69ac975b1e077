#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/directions.h"
#include "core/element_type.h"
#include "core/grid_types.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"

class Room;
class Routine;

NAMED_ENUM(RoomType, Standard, Survival, Challenge, Treasure, Start, Exit, ItemStore, SkillStore, RandomSurvival,
           FloorPlan, Hallway, End, Misc, Party);

// A record of the room database: what the layout knows of a room without opening its template.
struct RoomStub {
    // A stub is known by its address: the layout and the tiles of a placed room share the database's own.
    using Ptr = std::shared_ptr<const RoomStub>;

    static constexpr std::string_view databasePath = "Assets/Data/Rooms/RoomDB.json";
    // Follows each record.
    static constexpr std::string_view separator = "!=-=!";

    RoomStub() = default;
    explicit RoomStub(RoomType newType) : type(newType) {}
    explicit RoomStub(const Room& room);

    // The database in file order. A malformed record is logged and left out.
    static std::vector<Ptr> LoadAll();
    // The same, one record for each physics step.
    static Routine LoadAll(std::shared_ptr<std::vector<Ptr>> givenList);

    // The database's form, which has no start position.
    static RoomStub FromData(const Data& record);
    Data ToData() const;

    MapDirections AllowedConnections() const { return optionalConnections | requiredConnections; }

    std::string name;
    RoomType type = RoomType::Standard;
    int width = 0, height = 0;
    ElementType element = ElementType::Fire;
    MapDirections optionalConnections = MapDirections::None, requiredConnections = MapDirections::None;
    // Only in the host's record of a layout: the connection at which the room was placed.
    MapDirections givenDirection = MapDirections::None;
    IntVec2 startPosition;
};
