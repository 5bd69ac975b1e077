#pragma once

#include <functional>
#include <string>

// Mounts the archives, opens the window, calls `boot` and runs frames in real time until the game or the player quits.
// Returns the program's exit status, which is not 0 if it could not start; it has then said why.
int RunApplication(const std::string& title, const std::function<void()>& boot);
