#pragma once

// Clips, and the baked form that they are read from: JSON at "Clips/<id>.clips", inheritance already resolved.
//
//   {"default": "Idle",
//    "clips": {
//      "Swing": {"length": 0.5, "loop": false, "next": "Idle",
//        "tracks": [
//          {"path": "Sprite", "property": "sprite", "keys": [[0, "Knight/Swing/0"], [0.1, "Knight/Swing/1"]]},
//          {"path": "Blade", "property": "active", "keys": [[0, false], [0.2, true], [0.3, false]]},
//          {"path": "Blade", "property": "CircleCollider.radius", "ease": "smooth", "keys": [[0.2, 0.5], [0.3, 1]]}],
//        "events": [{"time": 0.2, "call": "EmitDust", "arg": 3}, {"time": 0.5, "destroy": true}]}},
//    "transitions": [{"from": "Idle", "to": "Swing", "when": "angry", "is": true}]}
//
// All times are seconds. Only "clips" and each clip's "length" are required.
//
//   default      the clip that plays from the start; with none, the animator shows nothing until told
//   next         the clip that takes over when this one has played once; without it time simply keeps growing
//   path         a child path from the animator's object; absent, "" or "." is that object
//   property     "sprite"                  a sprite id or null, on the object's sprite renderer or image
//                "color", "alpha"          its tint: "rrggbb[aa]" or [r, g, b, a]; a number
//                "active"                  a bool
//                "position", "scale"       local: [x, y] or [x, y, z]; "scale" also takes one number
//                "rotation"                local degrees: a number (about z) or [x, y, z]
//                "position.y", "scale.x"   one axis of those, leaving the others to the game
//                "Type.enabled"            switches a component ("BoxCollider#2.enabled" for the second of a type)
//                "Type.field"              a bound bool, int, float, Vec2, Vec3, Color or sprite field
//   ease         "linear" (default), "step", "smooth", "in" or "out"; bools, ints and sprites always step
//   keys         [time, value] in order of time; the first and last values hold before and after
//   events       "call" a method on the components of the animator's object (or of the child "path"), with an optional
//                number or string "arg"; or "destroy" that object
//   transitions  while clip "from" plays (absent: any other clip) and the bool parameter "when" equals "is"
//                (default true), clip "to" starts

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/data.h"

class Sprite;

// What a track holds at one moment: up to four numbers, or a sprite.
struct TrackValue {
    bool operator==(const TrackValue&) const = default;

    std::array<float, 4> numbers{};
    int count = 0;
    const Sprite* sprite = nullptr;
};

enum class TrackEase { Linear, Step, Smooth, In, Out };

// The course of one property through a clip.
struct ClipTrack {
    struct Key {
        float time = 0.0f;
        TrackValue value;
    };

    // A stretch of a clip's time over which tracks hold their values: between two keys of each, neither changing
    // there. Its ends are key times, compared with a time as sampling compares them.
    struct Steady {
        bool Covers(float time) const { return from <= time + keyTolerance && time + keyTolerance < until; }

        float from = -std::numeric_limits<float>::infinity();
        float until = std::numeric_limits<float>::infinity();
    };

    // Lets a time that was computed as a share of the length land on the key that it means.
    static constexpr float keyTolerance = 1e-5f;

    TrackValue Sample(float time, bool stepped) const;
    // The same, narrowing `steady` to the stretch around that time over which this track holds the value, or to none
    // where it changes.
    TrackValue Sample(float time, bool stepped, Steady& steady) const;

    int channel = 0;  // Index into ClipSet::channels.
    TrackEase ease = TrackEase::Linear;
    std::vector<Key> keys;
};

// Something that happens when a clip passes a point in time.
struct ClipEvent {
    float time = 0.0f;
    std::string path;
    std::string method;
    Data argument;
    bool destroy = false;
};

struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::string next;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // In order of time.
};

// All the clips that one animator can play.
class ClipSet {
public:
    // A property of an object that at least one of the clips drives.
    struct Channel {
        bool operator==(const Channel&) const = default;

        std::string path;
        std::string property;
    };

    // A change of clip that a bool parameter brings about.
    struct Transition {
        std::string from;
        std::string to;
        std::string parameter;
        bool value = true;
    };

    // The baked set of that id, loaded once; null when there is none.
    static const ClipSet* Find(std::string_view id);
    static ClipSet FromData(const Data& baked);

    const Clip* FindClip(std::string_view name) const;

    std::string defaultClip;
    std::vector<Clip> clips;
    std::vector<Channel> channels;
    std::vector<Transition> transitions;
};
