#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Whole files of the device. Failures throw std::system_error.
class Files {
public:
    static bool Exists(const std::string& path);
    static bool IsFolder(const std::string& path);
    // Fails on a file that is larger than `maxSize`.
    static std::vector<uint8_t> Read(const std::string& path, size_t maxSize);
    // Whatever happens meanwhile (a kill, a power cut, a full disk), the file has either its old bytes or the new ones.
    // The new bytes are first written to DraftOf(path).
    static void Replace(const std::string& path, std::span<const uint8_t> bytes);
    static std::string DraftOf(const std::string& path) { return path + ".tmp"; }
    // Replace in two steps, for a caller that does more between them: the bytes, lasting, in DraftOf(path); then the
    // draft in the file's place.
    static void WriteDraft(const std::string& path, std::span<const uint8_t> bytes);
    static void PutDraftInPlace(const std::string& path);
    // Moves the file (or a folder) to the first free name of "<path><suffix>", "<path><suffix>2" and so on, and returns
    // that.
    static std::string SetAside(const std::string& path, const std::string& suffix);
};
