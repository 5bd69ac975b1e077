/*
 * Reads the sorting layers from a data file on first use, then turns names into ranks and back. A
 * rank is a layer's place in the list, counted from "Default".
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/strings.h"
#include "engine/scene/fields.h"

namespace {

constexpr std::string_view defaultName = "Default";

struct Table {
    std::vector<std::string> names;
    int defaultLayer = 0;
    int firstFine = 0;

    // Gives Count() for a name that is not listed.
    int IndexOf(std::string_view name) const {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    int Count() const { return static_cast<int>(names.size()); }
};

Table ReadTable() {
    const Data data = Assets::ReadData("Data/SortingLayers.json");
    Table table;
    for (const Data& name : data["layers"].Items()) table.names.push_back(name.String());
    table.defaultLayer = table.IndexOf(defaultName);
    // The appended name lands at the index that defaultLayer already holds.
    if (table.defaultLayer == table.Count()) table.names.emplace_back(defaultName);
    // Looked up after the append, so that an unlisted name gives the final count and no layer,
    // "Default" included, is fine.
    table.firstFine = table.IndexOf(data["firstFine"].String());
    return table;
}

const Table& Layers() {
    static const Table table = ReadTable();
    return table;
}

}  // namespace

std::optional<SortingLayerId> SortingLayerId::Named(std::string_view name) {
    const int index = Layers().IndexOf(name);
    if (index == Layers().Count()) return std::nullopt;
    SortingLayerId layer;
    // With Back, Default and Front listed, Back gets 0 - 1 = -1 and Front 2 - 1 = 1.
    layer.rank = index - Layers().defaultLayer;
    return layer;
}

const std::string& SortingLayerId::Name() const {
    return Layers().names[static_cast<size_t>(rank + Layers().defaultLayer)];
}

bool SortingLayerId::IsFine() const { return rank + Layers().defaultLayer >= Layers().firstFine; }

void FieldTraits<SortingLayerId>::Read(SortingLayerId& field, const Data& value, FieldReader& reader) {
    const auto layer = SortingLayerId::Named(value.String());
    // On an unknown name the field keeps its value.
    if (!layer) return reader.Fail(Format("there is no sorting layer {}", value.Json()));
    field = *layer;
}
