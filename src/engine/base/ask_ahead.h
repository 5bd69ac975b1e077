#pragma once

#include <cstddef>

// Asks for every cache line of an item that is about to be read, so that the wait for it overlaps with other work. It
// reads nothing itself, and an address that is no longer good costs only the asking.
template <class T>
void AskAhead(const T* item) {
    constexpr size_t line = 64;
    const char* bytes = reinterpret_cast<const char*>(item);
    for (size_t at = 0; at < sizeof(T); at += line) __builtin_prefetch(bytes + at);
    // An item that does not start on a line reaches into one line more than its size fills; for one that does, this
    // asks again for its last line, which costs next to nothing.
    __builtin_prefetch(bytes + sizeof(T) - 1);
}
