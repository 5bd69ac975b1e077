#include "engine/physics/collider_kinds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "engine/physics/world/physics_world.h"

namespace {

// The names given a kind, the first with the bit after plain's, and the bits of the names of each length: a hit box
// looks up the names of its targets at every step, and a name is so compared with at most those of its length. A kind
// that no name takes has an empty name and is in none of those lists.
struct Registry {
    static constexpr size_t longest = 32;  // Longer names share the last list.

    static Registry& Get() {
        static auto& registry = *new Registry;
        return registry;
    }

    std::array<std::string, 31> names;
    size_t count = 0;
    std::array<ColliderKinds::Mask, longest + 1> byLength{};
};

}  // namespace

ColliderKinds::Mask ColliderKinds::Named(std::string_view name) {
    if (const Mask known = Of(name); known != plain) return known;
    Registry& registry = Registry::Get();
    if (registry.count == registry.names.size()) return plain;
    const Mask bit = Mask{2} << registry.count;
    registry.names[registry.count++] = name;
    registry.byLength[std::min(name.size(), Registry::longest)] |= bit;
    return bit;
}

ColliderKinds::Mask ColliderKinds::Unnamed() {
    Registry& registry = Registry::Get();
    if (registry.count == registry.names.size()) return plain;
    return Mask{2} << registry.count++;
}

ColliderKinds::Mask ColliderKinds::Of(std::string_view name) {
    const Registry& registry = Registry::Get();
    for (Mask left = registry.byLength[std::min(name.size(), Registry::longest)]; left != 0; left &= left - 1) {
        const int bit = std::countr_zero(left);
        if (registry.names[bit - 1] == name) return Mask{1} << bit;
    }
    return plain;
}

ColliderKinds::Mask ColliderKinds::OfAll(std::span<const std::string> names) {
    Mask kinds = plain;
    for (const std::string& name : names) kinds |= Of(name);
    return kinds;
}

uint32_t ColliderKinds::Count() { return static_cast<uint32_t>(Registry::Get().count); }

void ColliderKinds::Seek(Collider& collider, Mask kinds) { PhysicsWorld::Get().Seek(collider, kinds | plain); }

void ColliderKinds::Tell(Collider& collider, Mask kind, Mask kinds) {
    PhysicsWorld::Get().TellKind(collider, IndexOf(kind), kinds | plain);
}
