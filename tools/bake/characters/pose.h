#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bake/kit/node.h"

namespace bake {

// An offset in the figure's own space, so that one pose serves every view. `side` points away from the body for a hand
// or a foot, and towards the main hand for a direction.
struct Reach {
    float side = 0, forward = 0, up = 0;

    Reach operator+(Reach other) const { return {side + other.side, forward + other.forward, up + other.up}; }
    Reach operator*(float factor) const { return {side * factor, forward * factor, up * factor}; }
    Reach Normalized() const;
};

// How a figure stands in one frame. Distances are pixels on a figure whose arms and legs are four pixels long.
struct Pose {
    Reach hips, head;
    Reach main, off;          // the hands, from their shoulders
    Reach mainFoot, offFoot;  // from the ground under their hips
    Reach aim{0, 0, 1};       // where the weapon points
    float lean = 0;           // how far the neck is ahead of the hips
    float squash = 0;         // rows that the torso loses
    float lift = 0;           // height of the whole figure above the ground
    float wind = 0;           // how far cloth streams behind, from 0 to 1; below 0 it swings ahead
    float flutter = 0;        // how much cloth ripples
    float roll = 0;           // degrees, clockwise
    int turn = 0;             // quarter turns on the spot
    std::string mood;
    std::optional<Reach> smear;  // the direction from which `smearOf` has just swung
    std::string smearOf;
    std::vector<std::string> sparks, hidden;

    bool Hides(std::string_view part) const;
};

// Lays the poses named in `names` ("lunge fierce") over the pose "rest", in order.
Pose ReadPose(const Node& poses, const std::vector<Node>& names);

// A pose and the fraction of its clip at which it begins.
struct Keyframe {
    float time = 0;
    Pose pose;
};

// A list of evenly spaced poses, or a map from time to pose. `extra` names poses to lay over every frame.
std::vector<Keyframe> ReadFrames(const Node& frames, const Node& poses, const Node& extra);

}  // namespace bake
