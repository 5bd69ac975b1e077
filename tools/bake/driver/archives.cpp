/*
 * Packs the finished content into three zip archives and rewrites only those whose files changed.
 * A record file beside them holds the stamp of the sources and a version for each archive.
 * ArchivesAreCurrent compares the stamp to tell whether there is anything to do, and WriteArchives
 * compares the versions to pick the archives to write.
 */
#include "bake/driver/archives.h"
#include "bake/driver/content.h"
#include "bake/driver/files.h"
#include "bake/kit/error.h"

#include <zip.h>

#include <algorithm>
#include <array>

namespace bake {
namespace {

constexpr std::array<std::string_view, 3> archiveNames = {"core", "sfx", "bgm"};
// Holds the stamp of the sources, then the version of each archive.
constexpr std::string_view recordName = ".baked";

fs::path ArchivePath(const fs::path& folder, std::string_view name) { return folder / (std::string(name) + ".zip"); }

std::string_view ArchiveOf(const std::string& path) {
    // Must come first, since music paths start with "Sounds/" too. "Sounds/BGM/a.ogg" goes to
    // "bgm", "Sounds/a.ogg" to "sfx" and all else to "core".
    if (path.starts_with("Sounds/BGM/")) return "bgm";
    return path.starts_with("Sounds/") ? "sfx" : "core";
}

std::string VersionOf(const Content& content, std::string_view archive) {
    Digest digest;
    // With the name in the digest, two archives without files still get different versions.
    // WriteArchives relies on that, as it looks for a version anywhere in the old record.
    digest.Add(archive);
    for (const auto& [path, file] : content.files) {
        if (ArchiveOf(path) == archive) digest.Add(path).Add(file.version);
    }
    return digest.Hex();
}

// Entries are stored as they are: the large ones are packed already, and the game can then stream them.
bool AddEntry(zip_t* zip, const std::string& path, std::string_view bytes) {
    // The same date for every entry, so that the time of the run does not get into the archive.
    constexpr time_t fixedDate = 946728000;
    // The library neither copies nor frees the bytes (the last argument is 0) and reads them only
    // in zip_close, so they must live until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    zip_int64_t index = source ? zip_file_add(zip, path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        // Once added, the source belongs to the archive; only after a failure is it still ours to
        // free.
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0 &&
           zip_file_set_mtime(zip, zip_uint64_t(index), fixedDate, 0) == 0;
}

// The library writes to a temporary file and renames it when it closes.
void WriteArchive(const Content& content, std::string_view archive, const fs::path& target) {
    zip_t* zip = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!zip) throw Error({target.string()}, "the archive cannot be created");
    // An archive with no entry would not be written at all.
    bool good = AddEntry(zip, "." + std::string(archive), "");
    for (const auto& [path, file] : content.files) {
        if (ArchiveOf(path) == archive) good = good && AddEntry(zip, path, *file.bytes);
    }
    if (good && zip_close(zip) == 0) return;
    // A failed zip_close leaves the handle open. The message has to be copied before zip_discard
    // frees it.
    std::string cause = zip_strerror(zip);
    zip_discard(zip);
    throw Error({target.string()}, cause);
}

}  // namespace

bool ArchivesAreCurrent(const fs::path& folder, const std::string& stamp) {
    auto exists = [&](std::string_view name) { return fs::exists(ArchivePath(folder, name)); };
    return ReadFile(folder / recordName).value_or("").starts_with(stamp) &&
           std::all_of(archiveNames.begin(), archiveNames.end(), exists);
}

void WriteArchives(const Content& content, const fs::path& folder, const std::string& stamp) {
    fs::create_directories(folder);
    std::string oldRecord = ReadFile(folder / recordName).value_or("");
    // The record goes first and comes back last. If the run breaks off in between, no record
    // vouches for a half-finished set, and the next run writes all three archives again.
    fs::remove(folder / recordName);
    std::string record = stamp + "\n";
    for (std::string_view name : archiveNames) {
        std::string version = VersionOf(content, name);
        // If only a sound effect changed, the versions of "core" and "bgm" are still in the old
        // record, and just "sfx" is written.
        bool current = oldRecord.find(version) != std::string::npos && fs::exists(ArchivePath(folder, name));
        if (!current) WriteArchive(content, name, ArchivePath(folder, name));
        record += version + "\n";
    }
    WriteFileAtomically(folder / recordName, record);
}

}  // namespace bake
