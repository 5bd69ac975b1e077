// Times the engine and the game without a window. Each file in this folder adds its own benchmarks, which reset the
// engine when they are done. Only the release build's figures mean anything.

#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
#include "engine/base/code_pages.h"
#include "engine/base/heap_pages.h"
#include "engine/base/log.h"

int main(int argc, char** argv) {
    // As the game's own start does.
    HeapPages::Prepare();
    CodePages::Prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (const std::optional<std::string> missing = Assets::MountAll()) {
        Log::Error("The archive {} could not be opened", *missing);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return Log::ErrorCount() == 0 ? 0 : 1;
}
