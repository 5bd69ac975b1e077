#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bake {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path);
// Readers see the old file or the new one, never a part. Makes the folders; false when it cannot.
bool WriteFileAtomically(const fs::path& path, std::string_view bytes);

// A 128-bit digest of a sequence of texts.
class Digest {
public:
    Digest& Add(std::string_view text);
    std::string Hex() const;

private:
    __uint128_t state = __uint128_t(0x6c62272e07bb0142) << 64 | 0x62b821756295c58d;
};

// Runs work(0) to work(count - 1) on all cores, and throws the first exception that any of them threw.
void ParallelFor(size_t count, const std::function<void(size_t)>& work);

}  // namespace bake
