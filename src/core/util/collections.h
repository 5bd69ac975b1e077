#pragma once

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "core/device_role.h"
#include "engine/base/random.h"

// Whether a list or array holds the value. (Contains on two texts looks for a substring.)
template <class Items, class Value>
    requires(!std::is_convertible_v<const Items&, std::string_view>)
bool Contains(const Items& items, const Value& value) {
    return std::find(std::begin(items), std::end(items), value) != std::end(items);
}

// Appends the value unless it is there already, and says whether it did.
template <class T, class Value>
bool AddUnique(std::vector<T>& list, const Value& value) {
    const bool missing = !Contains(list, value);
    if (missing) list.emplace_back(value);
    return missing;
}

// Removes the first entry equal to the value, and says whether there was one.
template <class T, class Value>
bool RemoveFirst(std::vector<T>& list, const Value& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// Drops the references that are empty or whose target has been destroyed.
template <class T>
void RemoveNullValues(std::vector<T>& list) {
    std::erase_if(list, [](const T& entry) { return !entry; });
}

// The two ways to pick at random differ in two-device play, so the caller names the one that it means. Both throw
// std::out_of_range when there is nothing to pick.

namespace ArrayExtension {

// Any item from `startIndex` on, other than the one at `excludeIndex`. Each device draws for itself.
template <class Items>
auto GetRandomValue(const Items& items, Rng& draws, int startIndex = 0, int excludeIndex = -1) {
    const int count = static_cast<int>(std::size(items));
    const bool excludes = excludeIndex >= startIndex && excludeIndex < count;
    const int top = excludes ? count - 1 : count;
    if (startIndex >= top) throw std::out_of_range("nothing to pick from");
    const int index = draws.Range(startIndex, top);
    return *std::next(std::begin(items), excludes && index >= excludeIndex ? index + 1 : index);
}

}  // namespace ArrayExtension

namespace ListExtension {

// Any item from `startIndex` on; in two-device play always that first one, so that both devices agree.
template <class T>
T GetRandomValue(const std::vector<T>& list, Rng& draws, int startIndex = 0) {
    if (DeviceRole::IsNetworked()) return list.at(static_cast<size_t>(startIndex));
    return ArrayExtension::GetRandomValue(list, draws, startIndex);
}

}  // namespace ListExtension

// A table of rows with its columns mirrored.
template <class Rows>
Rows FlipX(Rows rows) {
    for (auto& row : rows) std::reverse(std::begin(row), std::end(row));
    return rows;
}

// A table of rows with its rows mirrored.
template <class Rows>
Rows FlipY(Rows rows) {
    std::reverse(std::begin(rows), std::end(rows));
    return rows;
}
