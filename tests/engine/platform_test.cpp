/*
 * Checks the platform layer through its visible results: which addresses are opened, the text that
 * sums up frame times, and the exit code and message when the game cannot start. Frame times run
 * on a made-up clock, while each failed start runs in a child process of its own.
 */
#include "engine/platform/platform.h"

#include "engine/assets/assets.h"
#include "engine/platform/application.h"
#include "engine/platform/frame_times.h"
#include "engine/scene/frame.h"

namespace {

TEST(PlatformTest, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(Platform::OpenUrl("https://example.org/privacy"));
    for (const char* other : {"", "file:///etc/passwd", "/bin/sh", "--help"})
        EXPECT_FALSE(Platform::OpenUrl(other)) << other;
}

// A few slow frames among many quick ones show in the 99th percentile and the worst, where an average would hide them.
TEST(PlatformTest, FrameTimesSumUpEachFiveSecondsByMedianPercentileAndWorst) {
    FrameTimes times;
    FrameTimes::Clock::time_point now;
    std::vector<std::string> summaries;
    // Each frame's length is counted at the start of the next.
    const auto frames = [&](int count, int microseconds) {
        for (int i = 0; i < count; ++i) {
            if (const auto summary = times.Count(now)) summaries.push_back(*summary);
            now += std::chrono::microseconds(microseconds);
        }
    };
    frames(481, 10000);
    frames(4, 30000);
    frames(1, 100000);
    // 481 × 10 + 4 × 30 + 100 = 5030 ms have passed, but the 100 ms frame is not yet counted.
    EXPECT_TRUE(summaries.empty());
    // The first call closes the first summary; the other 320 count 320 × 15.625 ms, exactly 5 s.
    frames(321, 15625);
    EXPECT_THAT(summaries,
                testing::ElementsAre("486 frames in 5.0 s, median 10.0 ms, 99th percentile 30.0 ms, worst 100.0 ms",
                                     "320 frames in 5.0 s, median 15.6 ms, 99th percentile 15.6 ms, worst 15.6 ms"));
}

TEST(PlatformTest, TheGameSaysWhyItCannotStart) {
    // The child runs the test binary afresh instead of only forking, so no threads or locks carry
    // over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto start = [] { std::_Exit(RunApplication("Game", Engine::RequestQuit)); };
    const auto startWithoutArchives = [&] {
        // Runs only in the child, so the parent's mounts and folder stay as they were.
        Assets::UnmountAll();
        Assets::SetFolder("/nowhere");
        start();
    };
    const auto startWithoutGl = [&] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        start();
    };
    EXPECT_EXIT(startWithoutArchives(), testing::ExitedWithCode(1),
                "Game cannot start. The archive .*core.* is missing");
    EXPECT_EXIT(startWithoutGl(), testing::ExitedWithCode(1), "Game cannot start. The game needs OpenGL ES 3.0");
}

}  // namespace
