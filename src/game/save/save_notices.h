#pragma once

#include <string>
#include <system_error>
#include <vector>

// What the player must know of the saved files: that a save failed and why, that a file could not be read, that a
// damaged one was set aside and whether its last copy came back, that there is no folder to save in. Each is a text
// of the interface, told on screen once in a session, and says what is kept and what to do.
class SaveNotices {
public:
    // Safe from any thread. A notice told before in this session is not told again.
    static void Tell(std::string textID);
    // The notice for a save that failed so: a full disk, a read-only folder, a denied permission or another fault.
    static void TellSaveFailed(const std::error_code& error);
    // What was told since the last call, in order, for the screen that shows it.
    static std::vector<std::string> Take();
    // Forgets what was told, as a new session starts with.
    static void Forget();
};
