#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/fields.h"

// One of the named layers that order drawing. They are listed from back to front in Data/SortingLayers.json.
class SortingLayerId {
public:
    // "Default".
    SortingLayerId() = default;
    static std::optional<SortingLayerId> Named(std::string_view name);

    const std::string& Name() const;
    // Greater is nearer; the default layer's is 0.
    int Rank() const { return rank; }
    // Whether it is drawn at the screen's resolution, not on the world's pixel grid.
    bool IsFine() const;

private:
    int rank = 0;
};

DECLARE_FIELD_TYPE(SortingLayerId);
