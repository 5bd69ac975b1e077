#pragma once

#include <functional>

#include "core/grid_types.h"
#include "level/room/room_stub.h"

// All that the host decided while it laid out a floor, for the guest to build the same one.
struct LayoutGeneratorTemp {
    static constexpr int randomValueCount = 10;

    // None unless the text is a whole record, with sane numbers, that names only rooms which `isKnown` accepts.
    static std::optional<LayoutGeneratorTemp> FromJson(std::string_view text,
                                                       const std::function<bool(const std::string&)>& isKnown);
    std::string ToJson() const;

    // In the order of placing, each with the connection at which it was placed.
    std::vector<RoomStub> stubs;
    // For each placed grid, the floor cell of its top left corner.
    std::vector<IntVec2> roomConnOffset;
    // For each doorway that was opened, how far along it the connection lies.
    std::vector<int> connStartIndex;
    // What both devices roll for the floor's decorations, round and round.
    std::vector<float> randomValue;
    int currentRandomIndex = 0;
};
