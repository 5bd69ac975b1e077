/*
 * Serves files from zip archives through one process-wide table that maps a path to where its
 * bytes lie. Mounting adds an archive's paths to the table, providing lays bytes from memory over
 * them, and reading looks a path up and unpacks it on demand. The table and the archive handles
 * sit behind one mutex that is not recursive, so code that holds it must not call a method that
 * takes it. A damaged archive's file name is recorded on the first find and kept until everything
 * is unmounted.
 */
#include "engine/assets/assets.h"

#include <SDL_filesystem.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace {

// Where the bytes of one path lie. The handle is borrowed from the library's archives, so an entry
// must be gone before its archive is discarded.
struct Entry {
    zip_t* archive = nullptr;  // none for a provided file
    zip_uint64_t index = 0;
    std::string provided;
};

struct Library {
    std::mutex mutex;
    std::string folder;
    std::map<std::string, zip_t*, std::less<>> archives;
    std::map<std::string, Entry, std::less<>> entries;
    std::optional<std::string> damaged;  // the file of the first archive found damaged
    // Only grows, even when everything is unmounted, so a count remembered earlier does not come
    // up again for other content.
    uint64_t changes = 0;
    size_t provided = 0;  // of the entries
};

Library& TheLibrary() {
    // Never destroyed, so a detached checking thread can still lock the mutex while the process
    // exits.
    static auto& library = *new Library;
    return library;
}

std::string ArchiveFile(std::string_view name) { return Format("{}/{}.zip", Assets::Folder(), name); }

// The entry's bytes, checked against its CRC, which the archive's reader works out as it reads and tests once it is
// asked for more than the entry holds.
std::optional<std::string> Extract(const Entry& entry) {
    zip_stat_t stat;
    if (zip_stat_index(entry.archive, entry.index, 0, &stat) != 0) return std::nullopt;
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(entry.archive, entry.index, 0),
                                                                  zip_fclose);
    std::string bytes(stat.size, '\0');
    if (!file || zip_fread(file.get(), bytes.data(), stat.size) != std::ssize(bytes)) return std::nullopt;
    // For an entry of 10 bytes the read above must give 10 and this one 0. A 1 means that the
    // entry is longer than listed, and a negative result that the check at its end failed.
    char past;
    if (zip_fread(file.get(), &past, 1) != 0) return std::nullopt;
    return bytes;
}

// Keeps the first find, and later ones change nothing. The caller holds the mutex.
void FoundDamaged(Library& library, std::string file) {
    if (!library.damaged) library.damaged = std::move(file);
}

// Reads every entry of the archive through a handle of its own, and says whether each matched its CRC.
bool EveryEntryIsWhole(const std::string& file) {
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
    if (!archive) return false;
    std::vector<char> buffer(1 << 20);
    bool whole = true;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0));
    for (zip_uint64_t index = 0; whole && index < count; ++index) {
        zip_file_t* entry = zip_fopen_index(archive, index, 0);
        // The 1 only lets the loop start. Reading ends at 0 after the last byte or at a negative
        // number on an error, so 0 alone means whole, and an entry that would not open counts as
        // damaged.
        zip_int64_t got = entry ? 1 : -1;
        while (got > 0) got = zip_fread(entry, buffer.data(), buffer.size());
        whole = got == 0;
        if (entry) zip_fclose(entry);
    }
    zip_discard(archive);
    return whole;
}

}  // namespace

// Belongs before the first mount: archives that are open stay open, but their file names would
// from then on be built with the new folder.
void Assets::SetFolder(std::string folder) { TheLibrary().folder = std::move(folder); }

const std::string& Assets::Folder() {
    std::string& folder = TheLibrary().folder;
    // The default is worked out once and kept. A program in /game/bin/ gets /game/bin/../archives;
    // if SDL cannot tell the folder, the path is relative to the working directory. No lock is
    // taken here, as Mount and Read come this way with the mutex held.
    if (folder.empty()) {
        char* programFolder = SDL_GetBasePath();
        folder = Format("{}../archives", programFolder ? programFolder : "");
        SDL_free(programFolder);
    }
    return folder;
}

bool Assets::Mount(std::string_view name) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    if (library.archives.contains(name)) return true;
    zip_t* archive = zip_open(ArchiveFile(name).c_str(), ZIP_RDONLY, nullptr);
    if (!archive) return false;
    library.archives.emplace(name, archive);
    ++library.changes;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        // An entry that is already there stays, so the archive mounted first wins, and a provided
        // file wins over an archive mounted later. With the same path in "core" and "sfx",
        // MountAll leaves the one from "core" in use.
        if (const char* path = zip_get_name(archive, index, 0))
            library.entries.emplace(path, Entry{archive, index, {}});
    }
    return true;
}

std::optional<std::string> Assets::MountAll() {
    std::optional<std::string> missing;
    for (const char* name : {"core", "sfx", "bgm"}) {
        // A failure does not end the loop: the other archives are still mounted, and only the
        // first failure is told.
        if (!Mount(name) && !missing) missing = ArchiveFile(name);
    }
    return missing;
}

std::optional<std::string> Assets::CheckEveryEntry() {
    std::vector<std::string> files;
    {
        // Held just long enough to copy the file names. Reading whole archives under the mutex
        // would hold up every Read until the check was done.
        const std::lock_guard lock(TheLibrary().mutex);
        for (const auto& [name, archive] : TheLibrary().archives) files.push_back(ArchiveFile(name));
    }
    for (const std::string& file : files) {
        if (EveryEntryIsWhole(file)) continue;
        Library& library = TheLibrary();
        const std::lock_guard lock(library.mutex);
        FoundDamaged(library, file);
        return file;
    }
    return std::nullopt;
}

// The result is dropped here, so a caller learns of damage by asking Damaged later. On Linux a
// thread's id given to setpriority changes that thread alone, and 19 is the lowest priority.
void Assets::CheckEveryEntryBehind() {
    std::thread([] {
        // Below the game's own threads, so that the frames keep their cores.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        CheckEveryEntry();
    }).detach();
}

std::optional<std::string> Assets::Damaged() {
    const std::lock_guard lock(TheLibrary().mutex);
    return TheLibrary().damaged;
}

void Assets::Unmount(std::string_view name) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    const auto found = library.archives.find(name);
    if (found == library.archives.end()) return;
    // The entries go first, while the handle can still be compared; one left behind would point to
    // a discarded archive. Provided files have no handle and stay.
    std::erase_if(library.entries, [&](const auto& entry) { return entry.second.archive == found->second; });
    zip_discard(found->second);
    library.archives.erase(found);
    ++library.changes;
}

void Assets::UnmountAll() {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    for (const auto& [name, archive] : library.archives) zip_discard(archive);
    library.archives.clear();
    library.entries.clear();
    library.provided = 0;
    library.damaged.reset();
    ++library.changes;
}

bool Assets::Exists(std::string_view path) {
    const std::lock_guard lock(TheLibrary().mutex);
    return TheLibrary().entries.contains(path);
}

std::optional<std::string> Assets::Read(std::string_view path) {
    Library& library = TheLibrary();
    // Held through the unpacking as well, because a libzip handle must not be used by two threads
    // at once and Unmount could otherwise discard it halfway.
    const std::lock_guard lock(library.mutex);
    const auto found = library.entries.find(path);
    if (found == library.entries.end()) return std::nullopt;
    if (!found->second.archive) return found->second.provided;
    std::optional<std::string> bytes = Extract(found->second);
    if (!bytes) {
        Log::Error("{} is damaged in its archive", path);
        // An entry knows only its handle, so the archive's name is found by comparing handles.
        for (const auto& [name, archive] : library.archives) {
            if (archive == found->second.archive) FoundDamaged(library, ArchiveFile(name));
        }
    }
    return bytes;
}

Data Assets::ReadData(std::string_view path) {
    const std::optional<std::string> text = Read(path);
    if (!text) return {};
    std::string error;
    std::optional<Data> data = Data::Parse(*text, &error);
    if (!data) Log::Error("{}: {}", path, error);
    return std::move(data).value_or(Data());
}

std::vector<std::string> Assets::List(std::string_view prefix) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    std::vector<std::string> paths;
    // The map is sorted, so the matches lie side by side. With a/a, a/b1, a/b2 and a/c, the prefix
    // a/b starts at a/b1 and stops at a/c.
    for (auto entry = library.entries.lower_bound(prefix);
         entry != library.entries.end() && entry->first.starts_with(prefix); ++entry) {
        paths.push_back(entry->first);
    }
    return paths;
}

void Assets::Provide(std::string path, std::string bytes) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Entry& entry = library.entries[std::move(path)];
    // Counts a path when it goes from an archive, or from nothing, to provided; replacing bytes
    // provided earlier adds nothing. It must run before the entry is overwritten below.
    if (entry.archive || entry.provided.empty()) ++library.provided;
    entry = {nullptr, 0, std::move(bytes)};
    ++library.changes;
}

std::vector<std::string> Assets::Mounted() {
    const std::lock_guard lock(TheLibrary().mutex);
    std::vector<std::string> names;
    for (const auto& [name, archive] : TheLibrary().archives) names.push_back(name);
    return names;
}

bool Assets::AnyProvided() {
    const std::lock_guard lock(TheLibrary().mutex);
    return TheLibrary().provided > 0;
}

uint64_t Assets::Changes() {
    const std::lock_guard lock(TheLibrary().mutex);
    return TheLibrary().changes;
}

// An archived file is told by its archive's name, index, size and CRC, which the archive's
// directory lists, so nothing is unpacked. A provided file has no CRC at hand, so its size and a
// hash of its bytes stand in.
std::string Assets::Version(std::string_view path) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    const auto found = library.entries.find(path);
    if (found == library.entries.end()) return "";
    const Entry& entry = found->second;
    if (!entry.archive)
        return Format("provided {} {}", entry.provided.size(), std::hash<std::string>()(entry.provided));
    zip_stat_t stat;
    if (zip_stat_index(entry.archive, entry.index, 0, &stat) != 0) return "unreadable";
    for (const auto& [name, archive] : library.archives) {
        if (archive == entry.archive) return Format("{} {} {} {}", name, entry.index, stat.size, stat.crc);
    }
    return "unmounted";
}
