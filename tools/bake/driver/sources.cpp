/*
 * Lists the source folder once and then serves its files to many threads, each read on first
 * demand and kept. The sorted list of paths answers List and Exists without touching the disk, so
 * jobs agree on what exists for the length of a bake. DigestOf sums up an input for the cache
 * keys, be it a file, a listing or an absent path. Files outside the root are named by absolute
 * paths and bypass the list.
 */
#include "bake/driver/sources.h"
#include "bake/driver/files.h"
#include "bake/kit/error.h"
#include "bake/kit/node.h"

#include <fmt/format.h>

#include <algorithm>

namespace bake {
namespace {

constexpr char listingMark = '*';

bool IsInstalledFile(const std::string& path) { return fs::path(path).is_absolute(); }

std::string SizeAndTime(const fs::path& path) {
    return fmt::format("{} {}", fs::file_size(path), fs::last_write_time(path).time_since_epoch().count());
}

}  // namespace

Sources::Sources(fs::path sourceRoot) : root(std::move(sourceRoot)) {
    if (!fs::is_directory(root)) throw Error({root.string()}, "there is no such folder");
    // Joining an empty name adds the closing separator, so "art" counts as the 4 characters of
    // "art/" and the paths kept are relative.
    size_t prefix = (root / "").string().size();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        bool hidden = entry.path().filename().string().starts_with('.');
        if (entry.is_regular_file() && !hidden) paths.push_back(entry.path().generic_string().substr(prefix));
    }
    // The searches below need the order, and the stamp would otherwise vary with the order in
    // which the disk lists its entries.
    std::sort(paths.begin(), paths.end());
    Digest digest;
    for (const std::string& path : paths) digest.Add(path).Add(SizeAndTime(root / path));
    stamp = digest.Hex();
}

std::vector<std::string> Sources::List(const std::string& folder, const std::string& extension) const {
    // The slash keeps "Props" from matching "PropsOld/a.png". Paths in subfolders do match, and
    // sorting puts all matches in one run.
    std::string prefix = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
    std::vector<std::string> found;
    for (auto path = std::lower_bound(paths.begin(), paths.end(), prefix);
         path != paths.end() && path->starts_with(prefix); ++path) {
        if (path->ends_with(extension)) found.push_back(*path);
    }
    return found;
}

bool Sources::Exists(const std::string& path) const {
    return IsInstalledFile(path) ? fs::exists(path) : std::binary_search(paths.begin(), paths.end(), path);
}

Sources::File& Sources::Load(const std::string& path) {
    // The map is locked for the lookup alone, and its entries stay in place as others are added.
    // The slow reading holds just the lock of that file, so only threads that want the same file
    // wait.
    std::unique_lock filesLock(filesMutex);
    File& file = files[path];
    filesLock.unlock();
    std::lock_guard lock(file.mutex);
    if (!file.bytes) {
        // An absolute path replaces the root in this join.
        file.bytes = ReadFile(root / path);
        if (!file.bytes) throw Error({path}, "the file cannot be read");
        if (!IsInstalledFile(path)) file.digest = Digest().Add(*file.bytes).Hex();
    }
    return file;
}

const std::string& Sources::Read(const std::string& path) { return *Load(path).bytes; }

const Node& Sources::ReadYaml(const std::string& path) {
    File& file = Load(path);
    // Load has released this mutex by now, so taking it again cannot block on itself.
    std::lock_guard lock(file.mutex);
    if (!file.yaml) file.yaml = Node::Parse(*file.bytes, path);
    return *file.yaml;
}

std::string Sources::ListingInput(const std::string& folder, const std::string& extension) {
    return folder + listingMark + extension;
}

std::string Sources::DigestOf(const std::string& input) {
    if (size_t mark = input.find(listingMark); mark != std::string::npos) {
        Digest digest;
        // Names alone count: adding or removing a file changes a listing, editing one does not.
        for (const std::string& path : List(input.substr(0, mark), input.substr(mark + 1))) digest.Add(path);
        return digest.Hex();
    }
    // A job that looked for a missing file thus gets a new key once the file appears.
    if (!Exists(input)) return "absent";
    // Fonts and the sound font are large and change only with their package.
    return IsInstalledFile(input) ? SizeAndTime(input) : Load(input).digest;
}

}  // namespace bake
