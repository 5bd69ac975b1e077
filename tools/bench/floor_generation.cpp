// FloorGeneration: one whole Fire floor, from the scene change to the node maps, with every frame on the way. Its
// longest frame is one in which the loading screen stands still.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench_game.h"

namespace {

void FloorGeneration(benchmark::State& state) {
    const BenchGame game;
    // The first floor also reads the room database and the templates.
    game.GenerateFloor();
    double longestFrame = 0;
    for ([[maybe_unused]] auto iteration : state) longestFrame = std::max(longestFrame, game.GenerateFloor());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakResidentMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["longestFrameMs"] = longestFrame;
}

BENCHMARK(FloorGeneration)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
