#include "engine/scene/layer.h"

#include <algorithm>
#include <deque>

#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/log.h"

namespace {

// Indices are given out as names are first used, so a Layer may be made before the archives are mounted.
std::deque<std::string>& Names() {
    static auto& names = *new std::deque<std::string>{"Default"};
    return names;
}

}  // namespace

bool Layer::Exists(std::string_view name) {
    static auto& declared = *new Data;
    if (declared.IsNull()) declared = Assets::ReadData("Data/Layers.json")["layers"];
    return name == "Default" || declared.IsNull() || declared.Has(name);
}

Layer::Layer(std::string_view name) {
    std::deque<std::string>& names = Names();
    const auto place = std::find(names.begin(), names.end(), name) - names.begin();
    if (place == std::ssize(names)) {
        if (!Exists(name) || place == MaxCount) {
            Log::Error("there is no layer \"{}\"", name);
            return;
        }
        names.emplace_back(name);
    }
    index = static_cast<uint8_t>(place);
}

const std::string& Layer::Name() const { return Names()[index]; }
