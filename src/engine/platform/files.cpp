/*
 * Reads files whole and replaces them through a draft that lies beside them. OpenFile owns a
 * descriptor, and its Retry wraps the calls that open, read, write and flush, turning a failure
 * into a std::system_error that carries the path. Replace runs WriteDraft, which flushes the new
 * bytes to the device, and then PutDraftInPlace, which renames the draft over the file. That order
 * matters: the rename must put only finished bytes in the file's place.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

[[noreturn]] void Fail(int error, const std::string& path) {
    throw std::system_error(error, std::generic_category(), path);
}

// Cannot be copied, since two owners would close the same descriptor. When opening fails the
// constructor throws, so the destructor does not run and nothing is closed.
class OpenFile {
public:
    OpenFile(std::string name, int flags) : path(std::move(name)) {
        descriptor = static_cast<int>(Retry([&] { return open(path.c_str(), flags | O_CLOEXEC, 0644); }));
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(descriptor); }

    // 0 at the end of the file.
    size_t ReadSome(std::span<uint8_t> buffer) {
        return Retry([&] { return read(descriptor, buffer.data(), buffer.size()); });
    }

    void WriteDurably(std::span<const uint8_t> bytes) {
        // A write may take fewer bytes than it is given: if it takes 60 of 100, the next pass
        // offers the remaining 40.
        while (!bytes.empty())
            bytes = bytes.subspan(Retry([&] { return write(descriptor, bytes.data(), bytes.size()); }));
        Retry([&] { return fsync(descriptor); });
    }

private:
    size_t Retry(const auto& call) {
        for (;;) {
            // A result of 0 passes as a success, which is how ReadSome reports the end of the
            // file.
            if (const auto result = call(); result >= 0) return static_cast<size_t>(result);
            if (errno != EINTR) Fail(errno, path);
        }
    }

    std::string path;
    int descriptor = -1;
};

// Makes a rename last through a power cut. Some file systems cannot, and the file is whole either way.
void FlushFolder(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

bool Files::Exists(const std::string& path) {
    // A file that cannot even be examined is there all the same.
    return access(path.c_str(), F_OK) == 0 || errno != ENOENT;
}

bool Files::IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::vector<uint8_t> Files::Read(const std::string& path, size_t maxSize) {
    OpenFile file(path, O_RDONLY);
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 16384> buffer;
    while (const size_t count = file.ReadSome(buffer)) {
        // Checked before the bytes are added, so `bytes` never outgrows the limit; a file of
        // exactly `maxSize` passes.
        if (bytes.size() + count > maxSize) Fail(EFBIG, path);
        bytes.insert(bytes.end(), buffer.data(), buffer.data() + count);
    }
    return bytes;
}

void Files::Replace(const std::string& path, std::span<const uint8_t> bytes) {
    WriteDraft(path, bytes);
    PutDraftInPlace(path);
}

void Files::WriteDraft(const std::string& path, std::span<const uint8_t> bytes) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, and there is no folder to make.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    const std::string draft = DraftOf(path);
    try {
        // The temporary is destroyed, and so the file closed, before the handler unlinks the
        // draft.
        OpenFile(draft, O_WRONLY | O_CREAT | O_TRUNC).WriteDurably(bytes);
    } catch (const std::system_error&) {
        unlink(draft.c_str());
        throw;
    }
}

void Files::PutDraftInPlace(const std::string& path) {
    const std::string draft = DraftOf(path);
    try {
        std::filesystem::rename(draft, path);
    } catch (const std::system_error&) {
        unlink(draft.c_str());
        throw;
    }
    FlushFolder(std::filesystem::path(path).parent_path());
}

std::string Files::SetAside(const std::string& path, const std::string& suffix) {
    std::string aside = path + suffix;
    // A rename would replace a file already standing there, so a free name is sought first.
    for (int number = 2; std::filesystem::exists(aside); ++number) aside = path + suffix + std::to_string(number);
    std::filesystem::rename(path, aside);
    return aside;
}
