#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The scenes of the game.
class SceneNames {
public:
    static constexpr std::array<std::string_view, 5> tiers{"Fire", "Ice", "Earth", "Air", "Lightning"};

    // Names from outside, such as the other device's, must pass this before they go anywhere.
    static bool IsKnown(std::string_view name);
    // The scene that a change of scene from the other device leads to: a scene of the game, or the arena for a text
    // that holds "PvPArena," and its room. None for anything else.
    static std::optional<std::string_view> SceneOfChange(std::string_view info);
    // The scene itself or, while the game lacks it, the one that is played in its place.
    static std::string StandIn(std::string_view name);
    // Whether going there wins the run.
    static bool EndsRun(std::string_view name);
};
