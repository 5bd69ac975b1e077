#include <bit>

#include "core/globals.h"
#include "engine/physics/physics.h"

namespace {

constexpr float standingRadius = 0.25f;
constexpr float wallClearance = 0.3f;

// Whether the lines asked about lately are clear, each kept in a slot by its ends and layers with the changes of those
// layers when it was cast: a caster waiting for its target to come into sight asks of the same line in frame after
// frame, while both stand still and the walls stay as they were. A line is cast again once either end has moved by a
// bit or a collider on its layers has come, gone, moved or changed its shape.
class ClearLines {
public:
    bool IsClear(Vec2 from, Vec2 to, LayerMask layers) {
        const Line line{std::bit_cast<uint64_t>(from), std::bit_cast<uint64_t>(to), layers.Bits()};
        const uint64_t changes = Physics::Changes(layers);
        Kept& kept = slots[SlotOf(line)];
        if (kept.line != line || kept.changes != changes)
            kept = {line, changes, Physics::LineIsClear(from, to, layers)};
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

    static constexpr int slotBits = 9;
    static size_t SlotOf(const Line& line) {
        const uint64_t mixed = (line.from * 0x9e3779b97f4a7c15u ^ line.to) * 0xff51afd7ed558ccdu ^ line.layers;
        return static_cast<size_t>((mixed * 0xc4ceb9fe1a85ec53u) >> (64 - slotBits));
    }

    std::array<Kept, size_t{1} << slotBits> slots{};
};

constinit ClearLines clearLines;

}  // namespace

void Globals::AddItemRepeller(SceneObject& target, float radius, std::string_view childName) {
    SceneObject& repeller = childName.empty() ? target : *SceneObject::Create(std::string(childName), &target);
    repeller.SetLayer("ItemFloorContact");
    repeller.Add<CircleCollider>()->SetRadius(radius);
}

bool Globals::CheckLine(Vec2 startPos, Vec2 endPos, LayerMask layerMask) {
    return clearLines.IsClear(startPos, endPos, layerMask);
}

bool Globals::CheckCircle(Vec2 location, float radius, LayerMask layerMask) {
    return !Physics::OverlapCircle(location, radius, layerMask);
}

Vec2 Globals::GetLinecastVector(Vec2 startPos, Vec2 endPos, LayerMask layerMask) {
    const auto hit = Physics::LineCast(startPos, endPos, layerMask);
    return hit ? startPos + (endPos - startPos).Normalized() * hit->distance : endPos;
}

Vec2 Globals::GetSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer) {
    const Vec2 end = GetLinecastVector(givenStart, givenStart + givenDir * givenRange, givenLayer);
    if (CheckCircle(end, standingRadius, givenLayer)) return end;
    const Vec2 shortOfWall = end - givenDir * wallClearance;
    return (shortOfWall - givenStart).LengthSquared() <= 1 ? givenStart : shortOfWall;
}

Vec2 Globals::GetFailSafeLinecastVector(Vec2 givenStart, Vec2 givenDir, float givenRange, LayerMask givenLayer) {
    const Vec2 end = GetLinecastVector(givenStart, givenStart + givenDir * givenRange, givenLayer);
    return CheckCircle(end, wallClearance, givenLayer) ? end : givenStart;
}

Vec2 Globals::GetCirclecastVector(Vec2 startPos, float radius, Vec2 direction, float distance, LayerMask layerMask) {
    const auto hit = Physics::CircleCast(startPos, radius, direction, distance, layerMask);
    return hit ? hit->point : startPos + direction * distance;
}
