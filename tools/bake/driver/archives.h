#pragma once

#include <filesystem>
#include <string>

#include "bake/driver/files.h"  // IWYU pragma: keep (the fs alias)

namespace bake {

class Content;

// True when the archives in `folder` were written for exactly this stamp.
bool ArchivesAreCurrent(const fs::path& folder, const std::string& stamp);

// Writes those of "core", "sfx" and "bgm" whose files changed. Each replaces the old one in a single step.
void WriteArchives(const Content& content, const fs::path& folder, const std::string& stamp);

}  // namespace bake
