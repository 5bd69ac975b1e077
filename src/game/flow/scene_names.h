#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The scenes of the game.
class SceneNames {
public:
    // The element floors, in the run's order before it is shuffled.
    static std::span<const std::string_view> Tiers();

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
