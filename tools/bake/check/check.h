#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bake/driver/files.h"  // IWYU pragma: keep (the fs alias)

namespace bake {
class Content;
}  // namespace bake

// What `bake --check` does. The archives made from `content` must be mounted. Faults read "file:line: cause".
namespace bake {

// Binds every template and scene to the real components, and every clip set to the objects that play it.
// Files are named relative to the source folder.
std::vector<std::string> CheckObjects(const Content& content);

// Looks through the code in a folder for asset paths, ids and text keys that are spelled out and have no source.
std::vector<std::string> CheckCode(const Content& content, const fs::path& folder);

}  // namespace bake
