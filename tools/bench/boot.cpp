// Boot: from the start of a process to the title screen taking input, on a first launch and without a window. The
// process is `playtest`, in which the notice's seconds pass at once.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

bool RunQuietly(std::string program, std::string argument) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ) == 0) waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0;
}

void Boot(benchmark::State& state) {
    const fs::path playtest = fs::read_symlink("/proc/self/exe").replace_filename("playtest");
    const fs::path script = fs::temp_directory_path() / ("quorvane-boot-" + std::to_string(getpid()));
    std::ofstream(script) << "boot\nvisible StartPrompt 600\n";
    for ([[maybe_unused]] auto iteration : state) {
        if (RunQuietly(playtest, script)) continue;
        state.SkipWithError("the title screen did not come up");
        break;
    }
    fs::remove(script);
}

BENCHMARK(Boot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
