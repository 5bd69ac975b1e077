#include "support/engine_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/input/input_feed.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_block.h"
#include "game/save/save_writer.h"
#include "support/fresh_game.h"
#include "support/stop_signals.h"

namespace {

struct ExpectedError {
    std::string text;
    bool seen = false;
};

std::vector<ExpectedError> expectedErrors;
std::vector<std::string> temporaryFolders;
// The archives as every test finds them.
std::vector<std::string> archivesAsMounted;
std::string archivesFolder;

void MountTheArchives() {
    Assets::UnmountAll();
    Assets::MountAll();
    archivesAsMounted = Assets::Mounted();
    archivesFolder = Assets::Folder();
}

bool ArchivesAreAsMounted() {
    return !Assets::AnyProvided() && !Assets::Damaged() && Assets::Folder() == archivesFolder &&
           Assets::Mounted() == archivesAsMounted;
}

void FailOnUnexpectedError(Log::Level level, std::string_view message) {
    if (level != Log::Level::Error) return;
    bool expected = false;
    for (ExpectedError& error : expectedErrors) {
        if (Contains(message, error.text)) expected = error.seen = true;
    }
    if (!expected) ADD_FAILURE() << "logged error: " << message;
}

class EngineLifetime : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        Log::SetListener(FailOnUnexpectedError);
        Random::Seed(1);
        // Most tests save into a folder that nothing reads back: a file is made only when something is about to read
        // it. A test that reads the files itself turns this off.
        SaveWriter::WriteWhenFinished(true);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        // What the test laid over the archives goes, and the game is as a new process finds it. Archives that no
        // test has touched stay open.
        if (!ArchivesAreAsMounted()) MountTheArchives();
        Engine::Reset();
        // A test that set the screen's size and stopped partway must not leave it to the next.
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
        ForgetTheGame();
        for (const ExpectedError& error : std::exchange(expectedErrors, {})) {
            EXPECT_TRUE(error.seen) << "no error was logged with: " << error.text;
        }
        RemoveTemporaryFolders();
    }
};

}  // namespace

void ExpectError(std::string text) { expectedErrors.push_back({std::move(text)}); }

void RunFrames(int count) {
    for (int i = 0; i < count; ++i) Engine::RunFrame();
}

void RunSeconds(float seconds) { RunFrames(Math::RoundToInt(seconds / Time::FrameLength)); }

bool RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    for (int left = Math::RoundToInt(maxSeconds / Time::FrameLength); left > 0; --left) {
        if (condition()) return true;
        Engine::RunFrame();
    }
    return condition();
}

std::string MakeTemporaryFolder() {
    std::string path = std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX";
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot make " + path);
    return temporaryFolders.emplace_back(path);
}

void RemoveTemporaryFolders() {
    for (const std::string& folder : std::exchange(temporaryFolders, {})) std::filesystem::remove_all(folder);
}

void TapAt(Vec2 pixel, int finger) {
    InputFeed::Touch(finger, pixel);
    RunFrames(1);
    InputFeed::Lift(finger);
    RunFrames(2);
}

void TapTheScreen() { TapAt({900, 500}); }

bool SpillsOutOfItsBox(Text& text) {
    const Rect box = Layout::AreaOf(text.Object());
    const Vec2 size = text.Block().Size();
    return size.x > box.width + 1 || size.y > box.height + 1;
}

int main(int argc, char** argv) {
    EndOnStopSignals();
    // The archives are opened again after a test that changed them, and the reader of zip files works out the time of
    // each entry in the local zone, which the C library, with no zone named, looks up again in the system's file for
    // every entry: some four thousand reads of it a test. Named, it is read once.
    setenv("TZ", ":/etc/localtime", 0);
    testing::InitGoogleTest(&argc, argv);
    Log::SetThreshold(Log::Level::Warning);
    MountTheArchives();
    testing::UnitTest::GetInstance()->listeners().Append(new EngineLifetime);
    return RUN_ALL_TESTS();
}
