#include "engine/physics/collider_kinds.h"

#include <string>
#include <vector>

#include "engine/physics/world/physics_world.h"

namespace {

// The names given a kind, the first with the bit after plain's.
std::vector<std::string>& Names() {
    static auto& names = *new std::vector<std::string>;
    return names;
}

}  // namespace

ColliderKinds::Mask ColliderKinds::Named(std::string_view name) {
    if (const Mask known = Of(name); known != plain) return known;
    constexpr size_t most = 31;
    if (Names().size() == most) return plain;
    Names().emplace_back(name);
    return Mask{1} << Names().size();
}

ColliderKinds::Mask ColliderKinds::Of(std::string_view name) {
    const std::vector<std::string>& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return Mask{2} << i;
    }
    return plain;
}

void ColliderKinds::Seek(Collider& collider, Mask kinds) { PhysicsWorld::Get().Seek(collider, kinds | plain); }
