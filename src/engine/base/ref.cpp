#include "engine/base/ref.h"

#include <string_view>
#include <vector>

#include "engine/base/strings.h"

namespace {

struct HandleTable {
    std::vector<uint32_t> occupants;
    std::vector<uint32_t> freeSlots;
    uint32_t lastId = 0;
};

// Never destroyed, as statics that are Referable may outlive any other.
HandleTable& Table() {
    static auto& table = *new HandleTable;
    return table;
}

}  // namespace

Referable::Referable() {
    HandleTable& table = Table();
    if (table.freeSlots.empty()) {
        table.freeSlots.push_back(static_cast<uint32_t>(table.occupants.size()));
        table.occupants.push_back(0);
        Handle::occupants = table.occupants.data();
    }
    handle = {table.freeSlots.back(), ++table.lastId};
    table.freeSlots.pop_back();
    table.occupants[handle.slot] = handle.id;
}

void Referable::Expire() {
    if (!handle.IsAlive()) return;
    Table().occupants[handle.slot] = 0;
    Table().freeSlots.push_back(handle.slot);
}

// The accessor's signature ends in "[T = Name]", which names the class even where it is incomplete.
void DeadReference::Throw(const char* accessor) {
    std::string_view type = accessor;
    if (const size_t at = type.rfind("= "); at != type.npos) type = type.substr(at + 2, type.size() - at - 3);
    throw DeadReference(Format("used an empty or dead Ref<{}>", type));
}
