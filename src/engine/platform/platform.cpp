/*
 * Answers questions about the machine, mostly through SDL, and keeps the one folder for saved
 * files. The folder is settled on first use unless SetPersistentDataPath has run before, and both
 * ways pass through that method's checks. Failures here end in a fallback value, with a log line
 * where saving is lost or an address refused, rather than in an exception of this code's own.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/platform/app_window.h"

namespace {

// `chosen` tells a folder not yet looked for from one found to be unavailable, which is also
// empty. Without it each request would search and warn again.
struct DataFolder {
    std::string path;
    bool chosen = false;
};

DataFolder& TheDataFolder() {
    static DataFolder folder;
    return folder;
}

std::string UsersDataFolder() {
    char* path = SDL_GetPrefPath(nullptr, "Quorvane");
    if (!path) Log::Warning("There is no folder for saved files ({}): nothing is saved", SDL_GetError());
    std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}

}  // namespace

const std::string& Platform::PersistentDataPath() {
    if (!TheDataFolder().chosen) SetPersistentDataPath(UsersDataFolder());
    return TheDataFolder().path;
}

void Platform::SetPersistentDataPath(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // An empty folder skips both checks below and is stored as it is, without a second warning.
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error || (!folder.empty() && !std::filesystem::is_directory(folder, error))) {
        Log::Warning("Could not make the folder for saved files, {}: {}. Nothing is saved", folder,
                     error ? error.message() : "a file stands in its place");
        folder.clear();
    }
    TheDataFolder() = {std::move(folder), true};
}

std::string Platform::Version() { return QUORVANE_VERSION; }

std::string Platform::OperatingSystem() { return SDL_GetPlatform(); }

std::string Platform::DeviceModel() {
    std::string model;
    // Where this file cannot be read, `model` stays empty and the system's name is returned
    // instead.
    std::getline(std::ifstream("/sys/devices/virtual/dmi/id/product_name"), model);
    return model.empty() ? OperatingSystem() : model;
}

bool Platform::IsMobile() { return OperatingSystem() == "Android" || OperatingSystem() == "iOS"; }

bool Platform::IsLandscapeRight() { return SDL_GetDisplayOrientation(0) == SDL_ORIENTATION_LANDSCAPE_FLIPPED; }

std::string Platform::SystemLanguage() {
    std::string tag = "en";
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // The list is in order of preference, so its first entry counts. "C" is the locale of a system
    // with no language set.
    if (locales && locales->language && std::string_view(locales->language) != "C") {
        tag = locales->country ? fmt::format("{}-{}", locales->language, locales->country) : locales->language;
    }
    SDL_free(locales);
    return tag;
}

bool Platform::OpenUrl(std::string_view url) {
    // Addresses also come from servers, and the system would open a local file or program just as readily.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Log::Warning("Not a web address: {}", url);
        return false;
    }
    Log::Info("Opening {}", url);
    // Without a window this returns true, though nothing opens. The copy gives SDL the closing
    // zero that a string_view need not have.
    return !AppWindow::IsOpen() || SDL_OpenURL(std::string(url).c_str()) == 0;
}
