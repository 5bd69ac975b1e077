#pragma once

#include <cstdint>
#include <string_view>

// A digest of a text that is the same on every build, platform and standard library, as std::hash is not: what two
// devices must draw alike, or what a saved game comes back to, may be seeded from it. It is the 64-bit FNV-1a, which
// may go on from the digest of an earlier part.
constexpr uint64_t stableHashBasis = 14695981039346656037u;
constexpr uint64_t StableHash(std::string_view text, uint64_t digest = stableHashBasis) {
    for (const char c : text) digest = (digest ^ static_cast<uint8_t>(c)) * 1099511628211u;
    return digest;
}
