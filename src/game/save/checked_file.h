#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A saved file that can prove itself whole. The file holds only its own bytes, as any other reader expects; beside it
// "<file>.sum" lists the digests of its bytes and of "<file>.last", the copy of what it held before its last write:
//
//     fnv1a64 5c1e0a7d92b34f61  GameData.gd
//     fnv1a64 0b6a21f3c4d58e97  GameData.gd.last
//     check 3f0e55d1a2c49b08
//
// the last line being the digest of the lines above it. A write keeps the old bytes as the last copy, then writes the
// digests of both, and only then puts the new bytes in the file's place, each step replacing a file whole: a kill at
// any moment leaves a file whose digest is listed, and at worst a whole draft that is newer than it (Tidy). A file
// without digests, as an older build or another program writes it, is read as it is, and has them after its next
// write.
class CheckedFile {
public:
    static std::string DigestsOf(const std::string& path) { return path + ".sum"; }
    static std::string LastCopyOf(const std::string& path) { return path + ".last"; }

    enum class Proof {
        whole,     // its digest is listed
        unproved,  // there are no digests, or they are damaged themselves
        damaged,   // its digest is not listed
    };
    // For the file's bytes or for those of its last copy.
    static Proof Check(const std::string& path, std::span<const uint8_t> bytes);

    // Ends what a write left half done: a draft of the file that is whole and newer than the file takes its place, and
    // every other draft goes. True when a draft took the file's place.
    static bool Tidy(const std::string& path);

    // Replaces the file with these bytes, keeping what it held as its last copy when that is whole. Fails with
    // std::system_error, leaving the file, its copy and its digests as they were.
    static void Replace(const std::string& path, std::span<const uint8_t> bytes);

    // The bytes of the last copy, unless the digests show it damaged. Digests that cannot be trusted list none, and the
    // copy is then read unchecked, as the file itself is: its reader decides whether it can be used.
    static std::optional<std::vector<uint8_t>> WholeLastCopy(const std::string& path, size_t maxSize);
};
