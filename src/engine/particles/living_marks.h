#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Runs in a list's marks of the living (one byte a particle, set where it lives), as its dead are buried.

// The first mark from `from` on that is set, or `end`, read eight at a time: most of the dead are the oldest, in one
// run at the start.
inline size_t NextKept(const uint8_t* marks, size_t from, size_t end) {
    for (; from + 8 <= end; from += 8) {
        uint64_t word;
        std::memcpy(&word, marks + from, sizeof word);
        if (word != 0) break;
    }
    while (from < end && !marks[from]) ++from;
    return from;
}

// The first mark from `from` on that is not set, or `end`.
inline size_t NextDropped(const uint8_t* marks, size_t from, size_t end) {
    const void* const found = std::memchr(marks + from, 0, end - from);
    return found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - marks) : end;
}
