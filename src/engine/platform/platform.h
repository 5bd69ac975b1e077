#pragma once

#include <string>
#include <string_view>

// Facts about the machine, and the few things that the game asks of the operating system.
class Platform {
public:
    // The folder for saved files, without a closing slash. It exists; or it is empty when the platform gives none, or
    // it could not be made, and then nothing may be saved.
    static const std::string& PersistentDataPath();
    // Tools and tests keep their saved files elsewhere.
    static void SetPersistentDataPath(std::string folder);

    // The game's own, such as "0.1.0".
    static std::string Version();
    // "Linux", "Android", "iOS"...
    static std::string OperatingSystem();
    // The maker's name for this machine, or else the operating system's.
    static std::string DeviceModel();
    static bool IsMobile();
    // Turned a quarter clockwise from upright, so that its right side is at the bottom.
    static bool IsLandscapeRight();
    // The user's language as a tag such as "en-GB" or "zh"; "en" when there is no telling.
    static std::string SystemLanguage();

    // Shows an http or https address in the browser; any other is refused. With no window open it is only logged.
    static bool OpenUrl(std::string_view url);
};
