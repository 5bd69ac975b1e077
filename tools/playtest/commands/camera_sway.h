#pragma once

#include <optional>

#include "engine/base/vector.h"

// How a following camera moved from frame to frame, reckoned on the screen, in units of the view of its own size: a
// view widened for two moves the picture by less for a unit's step.
//  - `turns`: the frames in which its step along an axis, of more than a fifth of a unit, turns back against the last
//    such step along it, even with a few still frames between the two (a swing out and back, with a pause at its end);
//  - `steps` and `leaps`: its steps of more than 0.9 and 1.2 units (a rush is about two thirds of a unit a frame);
//  - `zoomTurns`: the frames in which the view, widening or narrowing by more than half a percent of its size, turns
//    back against the last such change, as a view that breathes while it widens does.
class CameraSway {
public:
    // The camera's place in this frame and how many times wider its view is than a view of its own size.
    void Follow(Vec2 at, float widened);
    // The camera did not follow in this frame (a shake's jolt, a scripted move, a scene's change): the next frame
    // that it does starts afresh.
    void Break();

    int turns = 0, steps = 0, leaps = 0, zoomTurns = 0;

    // How many still frames may lie between a move and the move back for the two to be one swing.
    static constexpr int stillFrames = 20;

private:
    // Where a value last moved by more than it must to count: the sign of that move, and the frames since.
    struct Heading {
        int sign = 0;
        int since = 0;
        // Whether a move by `by` turns back against the last that counted.
        bool TurnsBack(float by, float least);
    };

    std::optional<Vec2> at;
    float widened = 1;
    Heading x, y, zoom;
};
