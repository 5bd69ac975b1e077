#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/base/vector.h"
#include "engine/physics/physics.h"
#include "engine/physics/standing_layers.h"
#include "engine/scene/layer.h"

// Whether the lines asked about lately are clear, each kept in a slot by its ends and layers with the changes of those
// layers when it was cast. A line is cast again once either end has moved by a bit or a collider on its layers has
// come, gone, moved or changed its shape; a line that shares its slot with another is cast again when asked after it.
template <int slotBits>
class KeptLines {
public:
    bool IsClear(Vec2 from, Vec2 to, LayerMask layers) {
        const Line line{std::bit_cast<uint64_t>(from), std::bit_cast<uint64_t>(to), layers.Bits()};
        const uint64_t changes = Physics::Changes(layers);
        Kept& kept = slots[SlotOf(line)];
        if (kept.line != line || kept.changes != changes)
            kept = {line, changes, StandingLayers::LineIsClear(from, to, layers, changes)};
        return kept.clear;
    }

private:
    struct Line {
        bool operator==(const Line&) const = default;
        uint64_t from = 0, to = 0;
        uint32_t layers = 0;
    };
    struct Kept {
        Line line;
        uint64_t changes = ~uint64_t{0};  // Never a layer's.
        bool clear = false;
    };

    static size_t SlotOf(const Line& line) {
        const uint64_t mixed = (line.from * 0x9e3779b97f4a7c15u ^ line.to) * 0xff51afd7ed558ccdu ^ line.layers;
        return static_cast<size_t>((mixed * 0xc4ceb9fe1a85ec53u) >> (64 - slotBits));
    }

    std::array<Kept, size_t{1} << slotBits> slots{};
};
