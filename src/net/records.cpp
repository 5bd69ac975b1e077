/*
 * Converts store offers to and from JSON and checks records that arrive from the other device.
 * Malformed text and places out of bounds end in WireError, so a caller gets usable values or an
 * exception.
 */
#include "net/records.h"

#include <cmath>

#include "engine/base/data.h"
#include "engine/net/wire.h"

Data ParseNetRecord(std::string_view json) {
    std::optional<Data> record = Data::Parse(json);
    if (!record || !record->IsMap()) throw WireError("its text is no record");
    return std::move(*record);
}

float NetRecordAxis(const Data& axis) {
    const double value = axis.Double();
    // The test is negated so that NaN, for which `<=` is false, is refused too. It comes before
    // the cast, on the full double.
    if (!(std::abs(value) <= static_cast<double>(NetReader::farthestPlace)))
        throw WireError("a place in its record lies beyond any scene");
    return static_cast<float>(value);
}

Vec2 NetRecordPlace(const Data& record) { return {NetRecordAxis(record["x"]), NetRecordAxis(record["y"])}; }

bool InAnyScene(Vec2 place) {
    return std::abs(place.x) <= NetReader::farthestPlace && std::abs(place.y) <= NetReader::farthestPlace;
}

std::string StoreItemInfo::ToJson() const {
    return Data::Map({{"index", index}, {"oldId", oldId}, {"newId", newId}, {"isCurse", isCurse}}).Json();
}

StoreItemInfo StoreItemInfo::FromJson(std::string_view json) {
    const Data record = ParseNetRecord(json);
    return {record["index"].Int(), record["oldId"].String(), record["newId"].String(), record["isCurse"].Bool()};
}
