/*
 * Whole-file reading and writing, a chained digest and a parallel loop, shared by the rest of the
 * baker. Read and write failures come back as an empty result or false, not as exceptions, so
 * callers choose the message.
 */
#include "bake/driver/files.h"

#include <fmt/format.h>

#include <atomic>
#include <fstream>
#include <future>
#include <random>
#include <thread>

namespace bake {

std::optional<std::string> ReadFile(const fs::path& path) {
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    uintmax_t size = fs::file_size(path, error);
    if (!file || error) return std::nullopt;
    std::string bytes(size, '\0');
    if (!file.read(bytes.data(), std::streamsize(size))) return std::nullopt;
    return bytes;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // The random suffix keeps two writers of one path apart, and staying in the same folder lets
    // the rename replace the target in one step.
    fs::path temporary = fmt::format("{}.{:x}.tmp", path.string(), std::random_device()());
    std::ofstream file(temporary, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (file) fs::rename(temporary, path, error);
    if (file && !error) return true;
    fs::remove(temporary, error);
    return false;
}

Digest& Digest::Add(std::string_view text) {
    constexpr __uint128_t prime = __uint128_t(1) << 88 | 0x13b;
    for (char c : text) state = (state ^ static_cast<unsigned char>(c)) * prime;
    // The length closes each text, so adding "ab" then "c" differs from "a" then "bc". The 0x100
    // puts it outside the range of a byte.
    state = (state ^ (text.size() + 0x100)) * prime;
    return *this;
}

std::string Digest::Hex() const { return fmt::format("{:032x}", state); }

void ParallelFor(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next = 0;
    std::vector<std::future<void>> workers(std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())));
    for (std::future<void>& worker : workers) {
        worker = std::async(std::launch::async, [&] {
            for (size_t index = next++; index < count; index = next++) work(index);
        });
    }
    // get() rethrows what a worker threw. The other futures then wait in their destructors, so no
    // worker outlives the locals it refers to.
    for (std::future<void>& worker : workers) worker.get();
}

}  // namespace bake
