#include "engine/platform/platform.h"

#include "engine/platform/application.h"
#include "support/engine_fixture.h"

namespace {

TEST(PlatformTest, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(Platform::OpenUrl("https://example.org/privacy"));
    for (const char* other : {"", "file:///etc/passwd", "/bin/sh", "--help"})
        EXPECT_FALSE(Platform::OpenUrl(other)) << other;
}

TEST(PlatformTest, TheGameSaysWhyItCannotStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto start = [] { std::_Exit(RunApplication("Game", Engine::RequestQuit)); };
    const auto startWithoutArchives = [&] {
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
