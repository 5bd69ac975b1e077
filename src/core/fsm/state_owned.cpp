#include "core/fsm/state_owned.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

class IState;

namespace {

// By state, what it owns. It outlives every state, whenever those go.
std::unordered_map<const IState*, std::vector<StateOwned*>>& Owned() {
    static auto& owned = *new std::unordered_map<const IState*, std::vector<StateOwned*>>;
    return owned;
}

}  // namespace

StateOwned::StateOwned(const IState& state) : state(state) { Owned()[&state].push_back(this); }

StateOwned::~StateOwned() {
    const auto found = Owned().find(&state);
    if (found == Owned().end()) return;
    std::erase(found->second, this);
    if (found->second.empty()) Owned().erase(found);
}

void StateOwned::ResetAllOf(const IState& state) {
    const auto found = Owned().find(&state);
    if (found == Owned().end()) return;
    for (StateOwned* owned : found->second) owned->Reset();
}
