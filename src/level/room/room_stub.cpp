/*
 * Turns rooms into records of the room database and records into stubs. Both loaders split the
 * text with ReadRecords and pass each piece to AddRecord, so they keep the same records in the
 * same order. FromData and ToData must agree on their keys, and they store enums as plain numbers,
 * so renumbering an enum changes what existing records mean.
 */
#include "level/room/room_stub.h"

#include "core/assets/asset_lookup.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "core/util/collections.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "level/room/room.h"

namespace {

std::vector<std::string> ReadRecords() {
    std::vector<std::string> records =
        Split(AssetLookup::GetText(RoomStub::databasePath).value_or(""), RoomStub::separator);
    // As a separator follows each record, the split leaves one piece too many: two records give
    // three pieces, and the last is dropped. A final record without its separator would be dropped
    // with it.
    if (!records.empty()) records.pop_back();
    return records;
}

void AddRecord(const std::string& text, std::vector<RoomStub::Ptr>& stubs) {
    const RoomStub stub = RoomStub::FromData(Data::Parse(text).value_or(Data()));
    // FromData casts the type from a bare number, so it may be no member of the enum until this
    // test has passed.
    if (stub.name.empty() || !Contains(EnumValues<RoomType>(), stub.type))
        return Log::Error("Skipping a malformed room record: {}", Trim(text));
    stubs.push_back(std::make_shared<RoomStub>(stub));
}

}  // namespace

// The given direction and start position keep their defaults, since they belong to a room's place
// in a layout.
RoomStub::RoomStub(const Room& room)
    : name(room.name),
      type(room.type),
      width(room.Width()),
      height(room.Height()),
      element(room.element),
      optionalConnections(room.optionalConnections),
      requiredConnections(room.requiredConnections) {}

std::vector<RoomStub::Ptr> RoomStub::LoadAll() {
    std::vector<Ptr> stubs;
    for (const std::string& record : ReadRecords()) AddRecord(record, stubs);
    return stubs;
}

// The list fills while others may already hold it, so it is complete only when the routine has
// ended. Taking the pointer by value keeps the list alive until then.
Routine RoomStub::LoadAll(std::shared_ptr<std::vector<Ptr>> givenList) {
    const std::vector<std::string> records = ReadRecords();
    for (const std::string& record : records) {
        AddRecord(record, *givenList);
        co_await PhysicsStep();
    }
}

RoomStub RoomStub::FromData(const Data& record) {
    RoomStub stub(static_cast<RoomType>(record["type"].Int()));
    stub.name = record["name"].String();
    stub.width = record["width"].Int();
    stub.height = record["height"].Int();
    stub.element = static_cast<ElementType>(record["element"].Int());
    stub.optionalConnections = static_cast<MapDirections>(record["optionalConnections"].Int());
    stub.requiredConnections = static_cast<MapDirections>(record["requiredConnections"].Int());
    stub.givenDirection = static_cast<MapDirections>(record["givenDirection"].Int());
    return stub;
}

Data RoomStub::ToData() const {
    return Data::Map({{"name", name},
                      {"type", static_cast<int>(type)},
                      {"width", width},
                      {"height", height},
                      {"element", static_cast<int>(element)},
                      {"optionalConnections", static_cast<int>(optionalConnections)},
                      {"requiredConnections", static_cast<int>(requiredConnections)},
                      {"givenDirection", static_cast<int>(givenDirection)}});
}
