/*
 * Decides which scene names are valid and which scene is played in place of one that is not built.
 * A name is valid if it stands in the fixed list or if the element table has a tier for it. Text
 * from the other device is first narrowed to a scene name and then put to the same test.
 */
#include "game/flow/scene_names.h"

#include <algorithm>

#include "core/element_table.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"

namespace {

constexpr std::string_view otherScenes[] = {
    "InitialLoad", "TitleScreen", "Tutorial", "PlayerRoomTutorial", "PlayerRoom", "Hub",      "FinalBossLevel",
    "Ending",      "Epilogue",    "Credits",  "Excessive",          "PvP",        "PvPArena", "DevHub"};

// Each row stops applying when its scene is added.
constexpr std::pair<std::string_view, std::string_view> standIns[] = {
    {"Tutorial", "PlayerRoom"},
    {"PlayerRoomTutorial", "PlayerRoom"},
    {"PlayerRoom", "Fire"},
    {"Hub", "Fire"},
};

}  // namespace

bool SceneNames::IsKnown(std::string_view name) {
    constexpr std::string_view bossSuffix = "BossLevel";
    if (std::ranges::count(otherScenes, name) > 0) return true;
    // FireBossLevel is looked up as Fire, so a tier in the table brings its boss hall with it.
    if (name.ends_with(bossSuffix)) name.remove_suffix(bossSuffix.size());
    return ElementTable::OfTier(name) != nullptr;
}

std::span<const std::string_view> SceneNames::Tiers() {
    static const auto tiers = [] {
        std::vector<std::string_view> scenes;
        for (const ElementRow* element : ElementTable::Tiers()) scenes.push_back(element->tier);
        return scenes;
    }();
    return tiers;
}

std::optional<std::string_view> SceneNames::SceneOfChange(std::string_view info) {
    constexpr std::string_view arenaPrefix = "PvPArena,", arena = "PvPArena";
    const std::string_view scene = Contains(info, arenaPrefix) ? arena : info;
    return IsKnown(scene) ? std::optional(scene) : std::nullopt;
}

std::string SceneNames::StandIn(std::string_view name) {
    for (const auto& [scene, standIn] : standIns) {
        if (scene != name || Scenes::Exists(scene)) continue;
        NotBuiltYet(scene);
        return StandIn(standIn);
    }
    return std::string(name);
}

bool SceneNames::EndsRun(std::string_view name) {
    return name == "Ending" || (name == "FinalBossLevel" && StandIn(name) != name);
}
