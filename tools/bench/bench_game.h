#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "game/game_controller.h"
#include "level/level.h"
#include "level/pathfinding/pathfinder.h"

// The real game for the length of one benchmark, with saved files of its own.
class BenchGame {
public:
    BenchGame() {
        Platform::SetPersistentDataPath(savedFiles.string());
        Log::SetThreshold(Log::Level::Warning);
        Random::Seed(1);
        Instantiate("GameController");
        Engine::RunFrame();
    }
    ~BenchGame() {
        Engine::Reset();
        // So that the next controller of this process starts everything up again.
        GameController::coreDependenciesLoaded = GameController::secondaryDependenciesLoaded = false;
        GameController::effectsPoolsLoaded = false;
        GameController::activePlayers.clear();
        std::filesystem::remove_all(savedFiles);
    }

    // A first floor of that tier, up to its node maps. Returns the longest of its frames, in milliseconds.
    double GenerateFloor(std::string_view tier = "Fire") const {
        GameController::stageCount = 0;
        Level::resetUsedRooms = true;
        Pathfinder::nodeMapGenerated = false;
        GameController::LoadLevel(std::string(tier));
        double longest = 0;
        while (GameController::IsChangingScene() || !Pathfinder::nodeMapGenerated) {
            const auto start = std::chrono::steady_clock::now();
            Engine::RunFrame();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
        }
        return longest;
    }

private:
    // One folder for each process, as others may be timing beside it and would remove it from under this one.
    const std::filesystem::path savedFiles =
        std::filesystem::temp_directory_path() / ("quorvane-bench-" + std::to_string(getpid()));
};
