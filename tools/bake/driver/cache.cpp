/*
 * Keeps products and the input lists of jobs as files in one folder, named by their keys. Loading
 * gives an empty result where there is no file.
 */
#include "bake/driver/cache.h"
#include "bake/driver/files.h"
#include "bake/driver/products.h"

#include <fmt/format.h>

#include <cstdlib>
#include <sstream>

namespace bake {

fs::path Cache::UserFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as not set.
    if (cacheHome && *cacheHome) return fs::path(cacheHome) / "quorvane-bake";
    return (home ? fs::path(home) / ".cache" : fs::temp_directory_path()) / "quorvane-bake";
}

fs::path Cache::PathOf(const std::string& key, const char* extension) const {
    // The first two characters of the key name a subfolder, which keeps single folders small:
    // "ab12" goes to "ab/ab12.products".
    return folder / key.substr(0, 2) / (key + extension);
}

std::optional<Products> Cache::Load(const std::string& key) const {
    std::optional<std::string> record = ReadFile(PathOf(key, ".products"));
    return record ? Products::Decode(*record) : std::nullopt;
}

void Cache::Store(const std::string& key, const Products& products) const {
    WriteFileAtomically(PathOf(key, ".products"), products.Encode());
}

std::set<std::string> Cache::LoadInputs(const std::string& jobKey) const {
    // One input a line, as StoreInputs writes them. A missing file and an empty list both give an
    // empty set.
    std::istringstream lines(ReadFile(PathOf(jobKey, ".inputs")).value_or(""));
    std::set<std::string> inputs;
    for (std::string line; std::getline(lines, line);) inputs.insert(line);
    return inputs;
}

void Cache::StoreInputs(const std::string& jobKey, const std::set<std::string>& inputs) const {
    WriteFileAtomically(PathOf(jobKey, ".inputs"), fmt::format("{}", fmt::join(inputs, "\n")));
}

}  // namespace bake
