/*
 * Turns the host's floor record into JSON text and reads it back. Reading goes in two passes: the
 * four lists are tested first, and the record is built only when they all pass, so a bad entry
 * near the end never yields a half-filled one. The building pass converts without further tests
 * and relies on the first. `index` and `currentRandomIndex` are written but not read back, so a
 * record that was read starts at its first random value.
 */
#include "level/layout/layout_record.h"
#include "core/grid_types.h"
#include "engine/base/data.h"
#include "level/room/room_stub.h"

#include <algorithm>

namespace {

// Far beyond any floor, and far from overflowing.
constexpr int largestCoordinate = 1 << 16;

// A NaN fails the comparison and is refused as well. The bound is tested on the double, before
// anything is narrowed to an int.
bool IsCoordinate(const Data& value) { return value.IsNumber() && std::abs(value.Double()) <= largestCoordinate; }
bool IsCell(const Data& cell) { return IsCoordinate(cell["x"]) && IsCoordinate(cell["y"]); }
bool IsShare(const Data& value) { return value.IsNumber() && value.Float() >= 0 && value.Float() <= 1; }

// An empty list passes; a value that is not a list fails before its items are looked at.
template <class Test>
bool IsListOf(const Data& list, Test test) {
    return list.IsList() && std::ranges::all_of(list.Items(), test);
}

IntVec2 ToCell(const Data& cell) { return {cell["x"].Int(), cell["y"].Int()}; }
Data ToData(IntVec2 cell) { return Data::Map({{"x", cell.x}, {"y", cell.y}}); }

}  // namespace

std::optional<LayoutGeneratorTemp> LayoutGeneratorTemp::FromJson(
    std::string_view text, const std::function<bool(const std::string&)>& isKnown) {
    const Data data = Data::Parse(text).value_or(Data());
    // The replay looks each name up with `at`, so an unknown one has to be refused here.
    const auto isStub = [&](const Data& stub) {
        return isKnown(stub["name"].String()) && IsCell(stub["startPosition"]);
    };
    if (!IsListOf(data["stubs"], isStub) || !IsListOf(data["roomConnOffset"], IsCell) ||
        !IsListOf(data["connStartIndex"], IsCoordinate) || !IsListOf(data["randomValue"], IsShare))
        return std::nullopt;

    LayoutGeneratorTemp record;
    for (const Data& stub : data["stubs"].Items())
        record.stubs.emplace_back(RoomStub::FromData(stub)).startPosition = ToCell(stub["startPosition"]);
    for (const Data& cell : data["roomConnOffset"].Items()) record.roomConnOffset.push_back(ToCell(cell));
    for (const Data& slot : data["connStartIndex"].Items()) record.connStartIndex.push_back(slot.Int());
    for (const Data& value : data["randomValue"].Items()) record.randomValue.push_back(value.Float());
    return record;
}

std::string LayoutGeneratorTemp::ToJson() const {
    Data stubList = Data::List(), offsets = Data::List();
    for (const RoomStub& stub : stubs) {
        // `Add` hands back the stored entry, so the two fields below go into the list and not into
        // a temporary.
        Data& entry = stubList.Add(stub.ToData());
        entry.Set("startPosition", ToData(stub.startPosition));
        entry.Set("AllowedConnections", static_cast<int>(stub.AllowedConnections()));
    }
    for (IntVec2 offset : roomConnOffset) offsets.Add(ToData(offset));
    return Data::Map({{"stubs", stubList},
                      {"index", 0},
                      {"connStartIndex", Data::ListOf(connStartIndex)},
                      {"roomConnOffset", offsets},
                      {"randomValue", Data::ListOf(randomValue)},
                      {"currentRandomIndex", currentRandomIndex}})
        .Json();
}
