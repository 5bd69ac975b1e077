/*
 * Turns the baked JSON of a clip set into clips, tracks, events and transitions, and samples a
 * track at a given time. ClipSet::Find loads a set on first request and keeps it; FromData reads
 * each clip with one channel list for the whole set, so tracks of different clips that drive the
 * same property share an index. Unknown names and bad colours are logged and reading goes on.
 * Sampling assumes what reading sets up: at least one key per track, with keys in the order of
 * time that the source gives.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <map>

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"

namespace {

// Keeps a length above zero, so that time as a share of it stays defined. A clip with no "length"
// reads as 0 and gets 0.0001.
constexpr float shortestClip = 1e-4f;

float Eased(TrackEase ease, float t) {
    switch (ease) {
        case TrackEase::Linear: return t;
        case TrackEase::Step: return 0.0f;
        case TrackEase::Smooth: return Math::SmoothStep(0.0f, 1.0f, t);
        case TrackEase::In: return t * t;
        case TrackEase::Out: return t * (2.0f - t);
    }
    return t;
}

TrackEase ReadEase(const Data& name) {
    // The position in this list is cast to the enum, so the order must match TrackEase: "in" is at
    // 3, which is TrackEase::In.
    constexpr std::string_view names[] = {"linear", "step", "smooth", "in", "out"};
    const auto found = std::find(std::begin(names), std::end(names), name.String("linear"));
    if (found != std::end(names)) return static_cast<TrackEase>(found - names);
    Log::Error("A clip names the unknown ease {}", name.Json());
    return TrackEase::Linear;
}

TrackValue ReadColor(const Data& source) {
    Color color;
    FieldReader reader;
    FieldTraits<Color>::Read(color, source, reader);
    if (!reader.problems.empty()) Log::Error("A clip has {} for a colour", source.Json());
    return {{color.r, color.g, color.b, color.a}, 4};
}

// The property name decides first, since a colour may be a string or a list just as other values
// may. Null falls through every branch and leaves no numbers and no sprite, which is how a track
// clears a sprite.
TrackValue ReadValue(const Data& source, std::string_view property) {
    if (Contains(ToLower(property), "color")) return ReadColor(source);
    TrackValue value;
    if (source.IsString()) {
        value.sprite = Sprite::Find(source.String());
        // A string that names no sprite may still be a colour, for a colour field whose own name
        // does not say so.
        if (!value.sprite && Color::Parse(source.String())) return ReadColor(source);
        if (!value.sprite) Log::Error("A clip names the unknown sprite {}", source.Json());
    } else if (source.IsList()) {
        // Numbers past the fourth are dropped, as a TrackValue has no room for them.
        value.count = std::min(source.Size(), static_cast<int>(value.numbers.size()));
        for (int i = 0; i < value.count; ++i) value.numbers[i] = source[i].Float();
    } else if (!source.IsNull()) {
        value = {{source.Float(source.Bool() ? 1.0f : 0.0f)}, 1};
    }
    return value;
}

// One number for a vector stands for its x and y, and for a rotation the angle about z. In a track whose other keys
// hold more, such a key is written out so, so that the blend to or from it moves every axis that the clip names
// rather than the first alone.
void WidenLoneNumbers(std::vector<ClipTrack::Key>& keys, std::string_view property) {
    const auto fullest = std::ranges::max(keys, {}, [](const ClipTrack::Key& key) { return key.value.count; });
    // When every key is a lone number they blend as they are, and TrackTarget spreads the result
    // when writing it. With scale keys 1 and [2, 3], the 1 becomes [1, 1]; a rotation key of 90
    // beside [0, 45, 0] becomes [0, 0, 90].
    if (fullest.value.count < 2) return;
    for (ClipTrack::Key& key : keys) {
        if (key.value.count != 1) continue;
        const float number = key.value.numbers[0];
        key.value = property == "rotation" ? TrackValue{{0, 0, number}, 3} : TrackValue{{number, number}, 2};
    }
}

ClipTrack ReadTrack(const Data& source, std::vector<ClipSet::Channel>& channels) {
    const std::string& path = source["path"].String();
    const ClipSet::Channel channel{path == "." ? "" : path, source["property"].String()};
    ClipTrack track;
    // A channel not yet listed gets the index one past the end, which the push below makes valid.
    // Channels are only appended here, so the indices held by earlier tracks stay right.
    track.channel = static_cast<int>(std::find(channels.begin(), channels.end(), channel) - channels.begin());
    if (track.channel == std::ssize(channels)) channels.push_back(channel);
    track.ease = ReadEase(source["ease"]);
    for (const Data& key : source["keys"].Items())
        track.keys.push_back({key[0].Float(), ReadValue(key[1], channel.property)});
    WidenLoneNumbers(track.keys, channel.property);
    return track;
}

Clip ReadClip(const std::string& name, const Data& source, std::vector<ClipSet::Channel>& channels) {
    Clip clip{
        name, std::max(source["length"].Float(), shortestClip), source["loop"].Bool(), source["next"].String(), {}, {}};
    for (const Data& track : source["tracks"].Items()) {
        // A track without keys is left out, because Sample reads the first key unchecked.
        if (track["keys"].Size() > 0) clip.tracks.push_back(ReadTrack(track, channels));
    }
    for (const Data& event : source["events"].Items()) {
        // Clamping keeps each event within the clip: at 0.6 in a clip of 0.5 it moves to 0.5.
        clip.events.push_back({Math::Clamp(event["time"].Float(), 0.0f, clip.length), event["path"].String(),
                               event["call"].String(), event["arg"], event["destroy"].Bool()});
    }
    // Stable, so that events at the same time keep their order in the source.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return clip;
}

}  // namespace

TrackValue ClipTrack::Sample(float time, bool stepped) const {
    Steady unused;
    return Sample(time, stepped, unused);
}

TrackValue ClipTrack::Sample(float time, bool stepped, Steady& steady) const {
    // Finds the first key later than the time, so a key counts as reached from keyTolerance before
    // it. With keys at 0, 0.2 and 0.3, a time of 0.2 gives 0.3 as next and 0.2 as last.
    const auto next = std::partition_point(keys.begin(), keys.end(),
                                           [time](const Key& key) { return key.time <= time + keyTolerance; });
    // Both ends only ever tighten, so passing one Steady through several tracks leaves the stretch
    // that they have in common.
    if (next != keys.end()) steady.until = std::min(steady.until, next->time);
    if (next == keys.begin()) return next->value;
    const Key& last = *std::prev(next);
    steady.from = std::max(steady.from, last.time);
    TrackValue value = last.value;
    // Returning before the blend leaves the stretch open: a stepped track holds until the next
    // key, and past the last key there is no end. Below, an end of minus infinity makes Covers
    // false for every time.
    if (next == keys.end() || stepped) return value;
    // Between two keys of one value a blend gives that value exactly.
    if (value != next->value) steady.until = -std::numeric_limits<float>::infinity();
    const float share = Eased(ease, Math::InverseLerp(last.time, next->time, time));
    // Numbers that just one of the two keys has are not blended; those of the earlier key stay as
    // they are.
    for (int i = 0; i < std::min(value.count, next->value.count); ++i) {
        value.numbers[i] = Math::Lerp(value.numbers[i], next->value.numbers[i], share);
    }
    return value;
}

const ClipSet* ClipSet::Find(std::string_view id) {
    // Never freed, and a map does not move its entries when it grows, so the pointers handed out
    // stay good for the rest of the run.
    static auto& loaded = *new std::map<std::string, ClipSet, std::less<>>;
    if (const auto found = loaded.find(id); found != loaded.end()) return &found->second;
    const Data baked = Assets::ReadData(Format("Clips/{}.clips", id));
    // A missing set is not remembered, so asking for it again reads again.
    return baked.IsNull() ? nullptr : &loaded.emplace(id, FromData(baked)).first->second;
}

ClipSet ClipSet::FromData(const Data& baked) {
    ClipSet set;
    set.defaultClip = baked["default"].String();
    for (const auto& [name, clip] : baked["clips"].Members()) set.clips.push_back(ReadClip(name, clip, set.channels));
    for (const Data& rule : baked["transitions"].Items()) {
        set.transitions.push_back(
            {rule["from"].String(), rule["to"].String(), rule["when"].String(), rule["is"].Bool(true)});
    }
    return set;
}

const Clip* ClipSet::FindClip(std::string_view name) const {
    // Among clips of the same name the first wins.
    const auto found = std::find_if(clips.begin(), clips.end(), [name](const Clip& clip) { return clip.name == name; });
    return found == clips.end() ? nullptr : &*found;
}
