// FloorGeneration: one whole Fire floor, from the scene change to the node maps, with every frame on the way.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "game/game_controller.h"
#include "level/level.h"
#include "level/pathfinding/pathfinder.h"

namespace {

void GenerateFloor() {
    GameController::stageCount = 0;
    Level::resetUsedRooms = true;
    Pathfinder::nodeMapGenerated = false;
    GameController::LoadLevel("Fire");
    while (GameController::IsChangingScene() || !Pathfinder::nodeMapGenerated) Engine::RunFrame();
}

void FloorGeneration(benchmark::State& state) {
    const std::filesystem::path savedFiles = std::filesystem::temp_directory_path() / "quorvane-bench";
    Platform::SetPersistentDataPath(savedFiles.string());
    Log::SetThreshold(Log::Level::Warning);
    Random::Seed(1);
    Instantiate("GameController");
    Engine::RunFrame();
    // The first floor also reads the room database and the templates.
    GenerateFloor();
    for ([[maybe_unused]] auto iteration : state) GenerateFloor();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakResidentMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    Engine::Reset();
    std::filesystem::remove_all(savedFiles);
}

BENCHMARK(FloorGeneration)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
