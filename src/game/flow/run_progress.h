#pragma once

#include <string>
#include <string_view>

// What a scene change does to the run: it starts over, goes a stage further, or is won.
class RunProgress {
public:
    // Resets or advances the run, as going from LevelRoute::prevLevelName to that scene demands. `asked`
    // differs from it when the scene is played in place of another.
    static void Enter(const std::string& scene, const std::string& asked);
    static void Win();
    // Whether going from one scene to the other starts the run over and forgets it, its checkpoint too.
    static bool ForgetsRun(std::string_view scene, std::string_view from);

private:
    static void Reset(const std::string& scene);
    static void Advance(const std::string& scene);
};
