// Plays the real game from a script, without a window and as fast as it can. See docs/playtest.md.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/assets/assets.h"
#include "engine/base/code_pages.h"
#include "engine/base/heap_pages.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/net/net_manager.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "game/save/save_writer.h"
#include "playtest/script.h"

namespace {

constexpr std::string_view usage = "usage: playtest [--seed N] [--data DIR] [--size WxH] [--real-time] [SCRIPT]";

struct Options {
    int seed = 1;
    std::string dataFolder;
    std::string script;
    bool realTime = false;
};

Options ReadOptions(std::span<char*> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto value = [&] {
            return ++i < arguments.size() ? arguments[i] : throw ScriptFailure("{} needs a value", argument);
        };
        if (argument == "--seed") {
            options.seed = Words(value()).Int();
        } else if (argument == "--data") {
            options.dataFolder = value();
        } else if (argument == "--real-time") {
            options.realTime = true;
        } else if (argument == "--size") {
            Words size(value());
            const auto [width, height] = size.ScreenSize();
            Screen::SetSize(width, height);
        } else if (argument.starts_with("-") || !options.script.empty()) {
            throw ScriptFailure("unexpected \"{}\"", argument);
        } else {
            options.script = argument;
        }
    }
    return options;
}

// The folder of saved files; one that was made up is removed at the end.
class DataFolder {
public:
    explicit DataFolder(std::string chosen) : path(std::move(chosen)), isTemporary(path.empty()) {
        if (isTemporary) {
            path = std::filesystem::temp_directory_path() / "quorvane-playtest-XXXXXX";
            if (!mkdtemp(path.data())) throw ScriptFailure("cannot make {}", path);
        }
        std::filesystem::create_directories(path);
        Platform::SetPersistentDataPath(path);
    }
    ~DataFolder() {
        std::error_code ignored;
        if (isTemporary) std::filesystem::remove_all(path, ignored);
    }

private:
    std::string path;
    bool isTemporary;
};

bool Play(const Options& options) {
    if (const auto missing = Assets::MountAll()) throw ScriptFailure("the archive {} is missing or damaged", *missing);
    // As the game does, behind its first frames.
    Assets::CheckEveryEntryBehind();
    std::ifstream file(options.script);
    if (!options.script.empty() && !file) throw ScriptFailure("cannot read {}", options.script);

    const DataFolder folder(options.dataFolder);
    // As on two real devices, a game over the network then runs in real time on each, and neither waits for the other.
    NetManager::keepsPace = !options.realTime;
    NetManager::heedsMarks = true;
    if (options.realTime) Script::KeepRealTime();
    Random::Seed(static_cast<uint64_t>(options.seed));
    const bool passed = file ? Script::Run(file, options.script) : Script::Run(std::cin, "stdin");
    Engine::AnnounceQuit();
    // What quitting saved is written before a made-up folder is removed under it.
    SaveWriter::Finish();
    if (const auto damaged = Assets::Damaged()) throw ScriptFailure("the archive {} is missing or damaged", *damaged);
    return passed;
}

}  // namespace

int main(int argc, char** argv) {
    // The heap and the code as the game's program has them, so that a window holds what the game's holds.
    HeapPages::Prepare();
    CodePages::Prepare();
    try {
        return Play(ReadOptions({argv + 1, argv + argc})) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& failure) {
        std::cerr << "playtest: " << failure.what() << "\n" << usage << "\n";
        return EXIT_FAILURE;
    }
}
