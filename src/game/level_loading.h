#pragma once

#include <string>

// The only way to change scene. It puts up the loading screen, and two frames later saves, resets or advances the run,
// and loads. A call while a change is queued loads its own scene at once.
void LoadLevel(std::string givenLevelName);
// From LoadLevel until the loading screen has stopped.
bool IsChangingScene();
