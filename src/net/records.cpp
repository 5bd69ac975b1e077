#include "net/records.h"

#include "engine/base/data.h"
#include "engine/net/wire.h"

Data ParseNetRecord(std::string_view json) {
    std::optional<Data> record = Data::Parse(json);
    if (!record || !record->IsMap()) throw WireError("its text is no record");
    return std::move(*record);
}

std::string StoreItemInfo::ToJson() const {
    return Data::Map({{"index", index}, {"oldId", oldId}, {"newId", newId}, {"isCurse", isCurse}}).Json();
}

StoreItemInfo StoreItemInfo::FromJson(std::string_view json) {
    const Data record = ParseNetRecord(json);
    return {record["index"].Int(), record["oldId"].String(), record["newId"].String(), record["isCurse"].Bool()};
}
