#include "playtest/commands/camera_sway.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A frame of the camera's path: where it stood and how wide its view was, or a frame it did not follow in.
struct Frame {
    float x = 0;
    float widened = 1;
    bool follows = true;
};

struct Path {
    const char* what;
    std::vector<Frame> frames;
    int turns, zoomTurns;
};

CameraSway Along(const std::vector<Frame>& frames) {
    CameraSway sway;
    for (const Frame& frame : frames) {
        if (frame.follows)
            sway.Follow({frame.x, 3}, frame.widened);
        else
            sway.Break();
    }
    return sway;
}

std::vector<Frame> StillFor(int frames, float x, float widened = 1) { return std::vector<Frame>(frames, {x, widened}); }

std::vector<Frame> Joined(std::initializer_list<std::vector<Frame>> parts) {
    std::vector<Frame> all;
    for (const std::vector<Frame>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

// A swing out and back counts as a turn with a few still frames at its end as without; a move back long after, a
// wobble too small to see and a move back in a view widened so far that it is small on the screen do not; nor does
// a frame the camera did not follow in join the moves before and after it. The zoom's turns are counted alike.
TEST(CameraSway, CountsASwingOutAndBackAcrossStillFramesAndTheZoomsBreaths) {
    const std::vector<Path> paths = {
        {"out and back", {{0}, {1}, {2}, {1}, {0}}, 1, 0},
        {"out, a still frame, back", {{0}, {1}, {2}, {2}, {1}, {0}}, 1, 0},
        {"out, still a while, back", Joined({{{0}, {1}}, StillFor(CameraSway::stillFrames + 2, 2), {{1}}}), 0, 0},
        {"on one way, slowing and going on", {{0}, {1}, {1.5f}, {1.6f}, {1.65f}, {2.5f}}, 0, 0},
        {"a wobble", {{0}, {0.15f}, {0}, {0.15f}, {0}}, 0, 0},
        {"back in a widened view", {{0, 2}, {0.6f, 2}, {0.6f, 2}, {0.3f, 2}}, 0, 0},
        {"out, followed no more, back", {{0}, {1}, {.follows = false}, {1}, {0}}, 0, 0},
        {"a breathing zoom", {{0, 1.6f}, {0, 1.58f}, {0, 1.56f}, {0, 1.59f}}, 0, 1},
        {"widening, still, narrowing", Joined({{{0, 1}, {0, 1.03f}, {0, 1.06f}}, StillFor(3, 0, 1.06f), {{0, 1.03f}}}),
         0, 1},
        {"widening, then narrowing long after",
         Joined({{{0, 1}, {0, 1.03f}}, StillFor(CameraSway::stillFrames + 2, 0, 1.03f), {{0, 1}}}), 0, 0},
        {"widening, ever slower", {{0, 1}, {0, 1.03f}, {0, 1.05f}, {0, 1.06f}, {0, 1.0605f}, {0, 1.0602f}}, 0, 0},
    };
    for (const Path& path : paths) {
        const CameraSway sway = Along(path.frames);
        EXPECT_EQ(sway.turns, path.turns) << path.what;
        EXPECT_EQ(sway.zoomTurns, path.zoomTurns) << path.what;
    }
}

// Steps are reckoned on the screen: a rush of a unit and a half in a view widened twice is a step, not a leap.
TEST(CameraSway, ReckonsStepsOnTheScreen) {
    const CameraSway sway = Along({{0}, {1}, {2.3f}, {2.3f, 2}, {4.5f, 2}});
    EXPECT_EQ(sway.steps, 3);
    EXPECT_EQ(sway.leaps, 1);
}
