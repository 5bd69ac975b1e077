/*
 * Turns pose sources into the numbers that a figure is drawn from. ReadFrames settles the time of
 * each frame and calls ReadPose, which merges the named poses over "rest" into one node and only
 * then reads its fields. LayOver does the merging and follows `like`. Because the fields are read
 * from the finished sum, a later pose can replace single keys and leave the others as they were.
 */
#include "bake/characters/pose.h"
#include "bake/kit/node.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace bake {
namespace {

constexpr int maxLikeDepth = 16;

Reach ReadReach(const Node& node, Reach fallback = {}) {
    if (!node) return fallback;
    const std::vector<float> numbers = node.Floats();
    if (numbers.size() != 3) node.Fail("expected [side, forward, up]");
    return {numbers[0], numbers[1], numbers[2]};
}

std::string ReadChoice(const Node& node, const std::vector<std::string_view>& choices) {
    if (std::ranges::find(choices, node.String()) == choices.end()) node.Fail("unknown part '" + node.String() + "'");
    return node.String();
}

std::vector<std::string> ReadChoices(const Node& node, const std::vector<std::string_view>& choices) {
    std::vector<std::string> chosen;
    for (const Node& item : node.Items()) chosen.push_back(ReadChoice(item, choices));
    return chosen;
}

// Lays down what a pose is `like` before the pose itself, so that its own keys win over the
// inherited ones. In "lunge fierce", `fierce` wins in the same way over `lunge`.
void LayOver(Node& sum, const Node& poses, const Node& names, int depth) {
    if (!names) return;
    // Up to 16 steps of `like` in a row pass. A loop would otherwise recurse without end.
    if (depth > maxLikeDepth) names.Fail("a pose is like itself");
    std::istringstream words(names.String());
    for (std::string name; words >> name;) {
        if (!poses.Has(name)) names.Fail("unknown pose '" + name + "'");
        const Node& pose = poses[name];
        pose.AllowKeys({"like", "hips", "head",   "main",  "off",     "mainFoot", "offFoot",
                        "aim",  "lean", "squash", "lift",  "wind",    "flutter",  "roll",
                        "turn", "swap", "mood",   "smear", "smearOf", "spark",    "hide"});
        LayOver(sum, poses, pose["like"], depth + 1);
        sum = sum.Merged(pose);
    }
}

}  // namespace

Reach Reach::Normalized() const {
    const float length = std::sqrt(side * side + forward * forward + up * up);
    // A zero reach has no direction and stays zero, which avoids a division by zero.
    return length > 0 ? *this * (1 / length) : *this;
}

bool Pose::Hides(std::string_view part) const { return std::ranges::find(hidden, part) != hidden.end(); }

Pose ReadPose(const Node& poses, const std::vector<Node>& names) {
    Node sum = Node::Map();
    // Goes first, as the base for the rest. A source without "rest" fails here.
    LayOver(sum, poses, Node("rest").PlaceAt(poses), 0);
    for (const Node& name : names) LayOver(sum, poses, name, 0);

    Pose pose;
    pose.hips = ReadReach(sum["hips"]);
    pose.head = ReadReach(sum["head"]);
    pose.main = ReadReach(sum["main"]);
    pose.off = ReadReach(sum["off"]);
    pose.mainFoot = ReadReach(sum["mainFoot"]);
    pose.offFoot = ReadReach(sum["offFoot"]);
    pose.aim = ReadReach(sum["aim"], pose.aim);
    pose.lean = sum["lean"].Float(0);
    pose.squash = sum["squash"].Float(0);
    pose.lift = sum["lift"].Float(0);
    pose.wind = sum["wind"].Float(0);
    pose.flutter = sum["flutter"].Float(0);
    pose.roll = sum["roll"].Float(0);
    pose.turn = sum["turn"].Int(0);
    pose.mood = sum["mood"].String("");
    if (sum["smear"]) pose.smear = ReadReach(sum["smear"]);
    pose.smearOf = sum["smearOf"] ? ReadChoice(sum["smearOf"], {"main", "off", "foot"}) : "main";
    pose.sparks = ReadChoices(sum["spark"], {"main", "off", "tip"});
    pose.hidden = ReadChoices(sum["hide"], {"all", "arms", "weapon", "offhand"});
    // Needs the merged sum, as any of the poses may set `swap`. The sides of hands and feet count
    // away from the body, so trading them needs no change of sign. The aim stays as it was.
    if (sum["swap"].Bool(false)) {
        std::swap(pose.main, pose.off);
        std::swap(pose.mainFoot, pose.offFoot);
    }
    return pose;
}

std::vector<Keyframe> ReadFrames(const Node& frames, const Node& poses, const Node& extra) {
    if (frames.Size() == 0) frames.Fail("a motion needs a list or a map of poses");
    std::vector<Keyframe> keyframes;
    for (const Node& frame : frames) {
        // Four frames in a list begin at 0, 0.25, 0.5 and 0.75. Times in a map are its keys; they
        // must start at exactly 0 and rise strictly.
        const float time = frames.IsMap() ? Node::Plain(frame.Key()).PlaceAt(frame).Float()
                                          : float(keyframes.size()) / float(frames.Size());
        const bool inOrder = keyframes.empty() ? time == 0 : time > keyframes.back().time;
        if (!inOrder || time > 1) frame.Fail("frame times must rise from 0 to at most 1");
        // `extra` comes last, so its keys win over those of the frame.
        keyframes.push_back({time, ReadPose(poses, {frame, extra})});
    }
    return keyframes;
}

}  // namespace bake
