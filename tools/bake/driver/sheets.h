#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bake/driver/files.h"  // IWYU pragma: keep (the fs alias)

namespace bake {

class Content;

// Writes enlarged, labelled pictures of the sprites and textures whose id or source path matches the regular
// expression `filter`, a sheet or more for each source folder. Returns the files.
std::vector<fs::path> WriteSheets(const Content& content, const fs::path& folder, const std::string& filter, int zoom);

}  // namespace bake
