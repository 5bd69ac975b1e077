#include "playtest/script.h"

#include <chrono>

#include "engine/scene/clock.h"
#include "support/game_fixture.h"

using namespace std::chrono_literals;

// A wait's bound is a count of frames, or seconds of real time for a wait on another process.
TEST(ScriptBound, IsFramesOrSecondsOfRealTime) {
    struct Row {
        std::string_view word;
        int frames;
        std::optional<float> seconds;
    };
    for (const Row& row : {Row{"600", 600, {}}, {"90s", 0, 90.0f}, {"1.5s", 0, 1.5f}, {"0s", 0, 0.0f}}) {
        const Limit limit = Words(row.word).Bound();
        EXPECT_EQ(limit.frames, row.frames) << row.word;
        EXPECT_EQ(limit.seconds ? std::optional(limit.seconds->count()) : std::nullopt, row.seconds) << row.word;
    }
    for (std::string_view wrong : {"s", "-1s", "soon", "5m", "1.5"}) {
        EXPECT_THROW(Words(wrong).Bound(), ScriptFailure) << wrong;
    }
}

using ScriptWait = GameTest;

// Frames run flat out without a window, so a wait in seconds must be held to the clock, not to a count of frames.
TEST_F(ScriptWait, InSecondsLastsThoseSecondsAndInFramesThoseFrames) {
    EnterScene();
    const int firstFrame = Time::Frame();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Script::RunUntil([] { return false; }, Limit{.seconds = 0.3s}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 0.3s);
    EXPECT_GT(Time::Frame(), firstFrame);

    const int before = Time::Frame();
    EXPECT_FALSE(Script::RunUntil([] { return false; }, 5));
    EXPECT_EQ(Time::Frame() - before, 5);
    EXPECT_TRUE(Script::RunUntil([] { return true; }, Limit{.seconds = 0s}));
}
