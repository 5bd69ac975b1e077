#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <time.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/platform/platform.h"
#include "engine/scene/frame.h"
#include "engine/scene/template.h"
#include "game/game_controller.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "level/layout/layout_generator.h"
#include "level/level.h"
#include "level/pathfinding/pathfinder.h"

// The longest of some frames, in milliseconds, by the clock on the wall and by the time that this thread ran. A busy
// machine lengthens the first with the time that a frame waits for a core; the second is what the frame's own work
// took.
struct LongestFrame {
    double real = 0, cpu = 0;

    void Add(const LongestFrame& frame) {
        real = std::max(real, frame.real);
        cpu = std::max(cpu, frame.cpu);
    }
};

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
        Roster::activePlayers.clear();
        // And the next game plays as the first of a process: its floor waits as long for the room database, and so its
        // fight begins at the same moment of the clocks, as the game's timers read them; its run is a new one, as a
        // game that goes back to the title begins, whose exit room draws its first guard again.
        LayoutGenerator::roomDataLoaded = false;
        RunData::Reset();
        std::filesystem::remove_all(savedFiles);
    }

    // A first floor of that tier, until its node maps are made and the loading screen has gone.
    LongestFrame GenerateFloor(std::string_view tier = "Fire") const {
        RunCounters::stageCount = 0;
        Level::resetUsedRooms = true;
        Pathfinder::nodeMapGenerated = false;
        LoadLevel(std::string(tier));
        LongestFrame longest;
        while (IsChangingScene() || !Pathfinder::nodeMapGenerated) longest.Add(TimedFrame());
        return longest;
    }

private:
    static double ThreadMilliseconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    static LongestFrame TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadMilliseconds();
        Engine::RunFrame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return {took.count(), ThreadMilliseconds() - cpuStart};
    }

    // One folder for each process, as others may be timing beside it and would remove it from under this one.
    const std::filesystem::path savedFiles =
        std::filesystem::temp_directory_path() / ("quorvane-bench-" + std::to_string(getpid()));
};
