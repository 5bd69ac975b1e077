#pragma once

#include <algorithm>
#include <span>
#include <vector>

// A ring of slots in which a new entry overwrites the oldest. Slots never written hold `T{}`.
template <class T>
class FixedSizeQueue {
public:
    explicit FixedSizeQueue(int givenLength) : slots(static_cast<size_t>(std::max(givenLength, 1))) {}

    void Enqueue(T entry) {
        slots[index] = std::move(entry);
        index = (index + 1) % slots.size();
    }

    // Empties the slots; the next entry still lands where it would have.
    void Clear() { std::fill(slots.begin(), slots.end(), T{}); }

    // By slot, not by age.
    const T& GetAtIndex(int slot) const { return slots[static_cast<size_t>(slot) % slots.size()]; }
    std::span<T> GetArray() { return slots; }
    std::span<const T> GetArray() const { return slots; }
    int Length() const { return static_cast<int>(slots.size()); }

private:
    std::vector<T> slots;
    size_t index = 0;
};
