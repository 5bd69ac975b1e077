#pragma once

#include <vector>

#include "engine/base/vector.h"

// What the camera's follow shares with the shake, the view for two players and the ways' steps: a frame's pace, where
// the players alone stand clear, and how far the view widens for two.
namespace CameraFollow {

// How far the camera's stand-off may go in a frame of `dt` real seconds, in units a second: a rush and a walk, as fast
// across the screen in a widened view as in one of its own size, and how fast it is pushed along to keep up with what
// it keeps clear (a rush, a walk while it pans, or as far as clears it as shakes let go, a rush's step at most).
struct Pace {
    float dt = 0;
    float rush = 0, walk = 0, push = 0;
    // A rush's step: the furthest it goes in a frame on its way round the interface.
    float Fastest() const { return rush * dt; }
};

// Where the camera may stand for this device's players alone, in world units, as of the last frame: anywhere within one
// of these, or anywhere at all where there are none. A shake's jolt does not take it out of them.
inline std::vector<Rect> playersClear;

// How many times wider than its own the view stands for two players on one screen, eased; and in versus play, than the
// duellists' distance asks, so as to hold both clear of the interface, 0 before a match's first frame.
inline float twoOnOneWidening = 1;
inline float versusWidening = 0;

}  // namespace CameraFollow
