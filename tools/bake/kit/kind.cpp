/*
 * Derives a job's folder, name and id from its path, which the concrete job supplies.
 */
#include "bake/kit/kind.h"

#include <filesystem>

namespace bake {

std::string Job::Folder() const { return std::filesystem::path(Path()).parent_path().generic_string(); }

std::string Job::Name() const { return std::filesystem::path(Path()).stem().generic_string(); }

std::string Job::Id() const {
    std::string path = std::filesystem::path(Path()).replace_extension().generic_string();
    // With no slash, npos + 1 is 0 and everything stays.
    return path.substr(path.find('/') + 1);
}

}  // namespace bake
