/*
 * Turns the short source form of clip sets into explicit tracks with timed keys and timed events.
 * The two kinds only hand their sets to the job; ClipSetLinker does the work once it has been
 * given the sources. Its Link first merges a set with its bases, then has a ClipLinker resolve
 * each clip's `like`, look up its frames and work out its length. The length must be known before
 * tracks and events are linked, because their times may be shares of it.
 */
#include "bake/clips/clip_sets.h"

#include <algorithm>
#include <numeric>

#include "bake/data/color_names.h"
#include "bake/kit/catalogue.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"

namespace bake {
namespace {

// Bounds both the `base` of sets and the `like` of clips, so a circle ends in an error at its
// source place and not in a stack overflow. A longer chain without a circle fails too.
constexpr int deepestInheritance = 32;
constexpr float defaultFps = 12;

// Seconds, a share of the clip ("40%"), or "end".
float ReadTime(const Node& entry, float length) {
    // With a length of 2, "40%" gives 0.8, "0.4" stays 0.4 and "end" gives 2. The number is placed
    // at the entry so that a bad one is reported there.
    const std::string& text = entry.Key();
    if (text == "end") return length;
    bool share = text.ends_with('%');
    float number = Node::Plain(text.substr(0, text.size() - (share ? 1 : 0))).PlaceAt(entry).Float();
    return share ? number / 100 * length : number;
}

template <class Time>
Node SortedList(std::vector<Node> items, Time time) {
    // Seconds, shares and "end" can be mixed, so the written order need not be the order in time.
    // The stable sort keeps entries of equal time as they were written.
    std::stable_sort(items.begin(), items.end(), [&](const Node& a, const Node& b) { return time(a) < time(b); });
    Node list = Node::List();
    for (Node& item : items) list.Add(std::move(item));
    return list;
}

// Splits "Child/Path:name" and stores its halves.
void SetAddress(Node& record, const char* nameKey, const std::string& address) {
    size_t colon = address.rfind(':');
    if (colon != std::string::npos) record.Set("path", address.substr(0, colon));
    // Without a colon, npos + 1 is 0, so the whole address is the name and no path is set.
    record.Set(nameKey, address.substr(colon + 1));
}

// `Method`, `[Method, argument]`, `Child:Method` or `destroy`.
Node LinkEvent(const Node& call, float time) {
    Node event = Node::Map({{"time", time}});
    SetAddress(event, "call", (call.IsList() ? call.At(0) : call).String());
    if (call.Size() > 1) event.Set("arg", call.At(1));
    // The path was split off already, so `Child:destroy` keeps its "path" and only the call
    // becomes a flag.
    if (event["call"].String() == "destroy") {
        event.Remove("call");
        event.Set("destroy", true);
    }
    return event.PlaceAt(call);
}

Node LinkEvents(const Node& events, float length) {
    std::vector<Node> linked;
    for (const Node& event : events) {
        // A list holds events that already have their final form with a "time"; a map has the
        // times as its keys.
        linked.push_back(events.IsList() ? event : LinkEvent(event, ReadTime(event, length)));
    }
    return SortedList(linked, [](const Node& event) { return event.Need("time").Float(); });
}

// Links the clips of one set, whose inheritance is already resolved.
class ClipLinker {
public:
    ClipLinker(const Node& set, const ClipSetLinker::HasSprite& hasSprite) : set(set), hasSprite(hasSprite) {}

    Node Link(const Node& source) const {
        // Merged before the keys are checked, so a key borrowed through `like` is checked as well.
        Node clip = WithLikeness(source, 0);
        clip.AllowKeys({"like", "frames", "holds", "fps", "length", "loop", "next", "target", "tracks", "events"});
        std::vector<std::string> frames = Frames(clip["frames"]);
        std::vector<float> holds = clip["holds"] ? clip["holds"].Floats() : std::vector<float>(frames.size(), 1);
        if (holds.size() != frames.size()) clip["holds"].Fail("'holds' needs one number for each frame");
        // A beat is one unit of `holds`. Holds of [1, 1, 2] make 4 beats, which at 8 fps last 0.5
        // seconds; a `length` of 2 stretches each beat to 0.5 seconds instead.
        float beats = std::accumulate(holds.begin(), holds.end(), 0.0f);
        float fps = clip["fps"].Float(set["fps"].Float(defaultFps));
        // A clip without frames has nothing to derive a length from and lasts 1 second unless it
        // says otherwise.
        float length = clip["length"].Float(frames.empty() ? 1 : beats / fps);
        // Written as a negation so that NaN, for which each comparison is false, fails too.
        if (!(length > 0 && fps > 0)) clip.Fail("a clip's length and fps must be above 0");

        Node tracks = Node::List();
        if (!frames.empty()) tracks.Add(FrameTrack(clip, frames, holds, length / beats));
        for (const Node& track : clip["tracks"]) tracks.Add(clip["tracks"].IsList() ? track : LinkTrack(track, length));

        Node linked = Node::Map({{"length", length}, {"loop", clip["loop"].Bool(false)}, {"tracks", tracks}});
        if (clip["next"]) linked.Set("next", ClipName(clip["next"]));
        if (clip["events"]) linked.Set("events", LinkEvents(clip["events"], length));
        return linked.PlaceAt(source);
    }

    // Hands back its argument, so a reference can be checked in the same expression that uses it.
    const Node& ClipName(const Node& name) const {
        if (!set["clips"][name.String()]) name.Fail("unknown clip '" + name.String() + "'");
        return name;
    }

private:
    Node WithLikeness(const Node& clip, int depth) const {
        if (!clip["like"]) return clip;
        if (depth > deepestInheritance) clip.Fail("the clip is like itself");
        // The name is looked up in the merged set, so a clip taken from a base set can be like one
        // that the heir has replaced. The clip itself is merged last, on top of what it is like.
        return WithLikeness(set["clips"][ClipName(clip["like"]).String()], depth + 1).Merged(clip);
    }

    // The sprite of that name or all frames of that animation, looked for in the set's `sprites` folder first.
    std::vector<std::string> FramesNamed(const Node& name) const {
        for (const std::string& id : {set["sprites"].String("") + "/" + name.String(), name.String()}) {
            if (hasSprite(id)) return {id};
            std::vector<std::string> frames;
            // The count of frames found so far is the next number to try. Numbering must start at
            // 0 and ends at the first gap: with 0, 1 and 3 present there are two frames.
            while (hasSprite(id + "/" + std::to_string(frames.size()))) {
                frames.push_back(id + "/" + std::to_string(frames.size()));
            }
            if (!frames.empty()) return frames;
        }
        name.Fail("unknown sprite '" + name.String() + "'");
    }

    // In a list, a number picks one frame of the animation named before it: [Burst, 2, 1, 0].
    std::vector<std::string> Frames(const Node& list) const {
        std::vector<Node> items = list.Items();
        std::vector<std::string> frames, named;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].IsNumber()) {
                // A negative number becomes a huge size_t and fails here as well, as does a number
                // with no animation before it.
                if (size_t(items[i].Int()) >= named.size()) items[i].Fail("there is no frame " + items[i].String());
                frames.push_back(named[size_t(items[i].Int())]);
                continue;
            }
            named = FramesNamed(items[i]);
            // A name followed by a number only sets what the numbers pick from: [Idle, Burst, 1]
            // gives all of Idle, then frame 1 of Burst.
            bool picked = i + 1 < items.size() && items[i + 1].IsNumber();
            if (!picked) frames.insert(frames.end(), named.begin(), named.end());
        }
        return frames;
    }

    Node FrameTrack(const Node& clip, const std::vector<std::string>& frames, const std::vector<float>& holds,
                    float beatLength) const {
        Node keys = Node::List();
        float beat = 0;
        // The hold is added after its frame's key is written: holds of [1, 2, 1] with beats of 0.1
        // seconds put keys at 0, 0.1 and 0.3. The last hold shows only in the clip's length.
        for (size_t i = 0; i < frames.size(); beat += holds[i++]) keys.Add(Node::List({beat * beatLength, frames[i]}));
        std::string target = clip["target"].String(set["target"].String(""));
        return Node::Map({{"path", target}, {"property", "sprite"}, {"keys", keys}}).PlaceAt(clip["frames"]);
    }

    // `Child:property: {time: value, ...}`, or one value for the whole clip.
    Node LinkTrack(const Node& source, float length) const {
        Node track = Node::Map();
        SetAddress(track, "property", source.Key());
        const std::string property = track["property"].String();
        auto value = [&](const Node& written) {
            // A key shows one picture, so an animation's name stands for its first frame. An empty
            // value is kept as it is.
            if (property == "sprite" && written) return Node(FramesNamed(written).front());
            return IsColorField(property) ? WithHexColors(written) : written;
        };
        std::vector<Node> keys;
        // Anything but a map, a list included, is one value that holds from time 0.
        if (!source.IsMap()) keys.push_back(Node::List({0, value(source)}));
        for (const Node& key : source.IsMap() ? source : Node()) {
            // Sits among the times but is not one, so it has to be taken out before ReadTime would
            // fail on it.
            if (key.Key() == "ease") {
                track.Set("ease", key);
            } else {
                keys.push_back(Node::List({ReadTime(key, length), value(key)}));
            }
        }
        track.Set("keys", SortedList(keys, [](const Node& key) { return key.At(0).Float(); }));
        return track.PlaceAt(source);
    }

    const Node& set;
    const ClipSetLinker::HasSprite& hasSprite;
};

// One clip set.
class ClipsKind : public Kind {
    void Bake(Job& job) const override { job.AddClipSet(job.Id(), job.Yaml()); }
};

// Many clip sets, by name.
class ClipSetsKind : public Kind {
    void Bake(Job& job) const override {
        // Each set gets an id of its own, made from the file's path and its key.
        for (const Node& set : job.Yaml()) job.AddClipSet(EntryId(job.Path(), set.Key()), set);
    }
};

REGISTER_KIND(ClipsKind, ".clips");
REGISTER_KIND(ClipSetsKind, ".clipsets");

}  // namespace

Node ClipSetLinker::Inherit(const Node& source, int depth) const {
    if (depth > deepestInheritance) source.Fail("the clip set is its own base");
    Node inherited;
    // Bases are merged in the order listed and the set itself last, so a later base goes on top of
    // an earlier one.
    for (const Node& base : source["base"].Items()) {
        auto found = sources.find(base.String());
        if (found == sources.end()) base.Fail("unknown base '" + base.String() + "'");
        inherited = inherited.Merged(Inherit(*found->second, depth + 1));
    }
    return inherited.Merged(source);
}

Node ClipSetLinker::Link(const std::string& id) const {
    // The id must have been added before; `at` throws otherwise.
    Node set = Inherit(*sources.at(id), 0);
    set.AllowKeys({"base", "abstract", "default", "sprites", "target", "fps", "clips", "transitions"});
    Node linked = Node::Map({{"clips", Node::Map()}});
    // An abstract set names frames that only its heirs have.
    if ((*sources.at(id))["abstract"].Bool(false)) return linked;

    ClipLinker linker(set, hasSprite);
    Node clips = Node::Map();
    for (const Node& clip : set.Need("clips")) clips.Set(clip.Key(), linker.Link(clip));
    // The first clip is the default unless the set names one; "none" leaves the set without a
    // default.
    if (!set["default"] && clips.Size() > 0) set.Set("default", clips.At(0).Key());
    if (set["default"].String("none") != "none") linked.Set("default", linker.ClipName(set["default"]));
    // Only the targets are checked; the transitions themselves are passed on as written.
    for (const Node& transition : set["transitions"]) linker.ClipName(transition.Need("to"));
    if (set["transitions"]) linked.Set("transitions", set["transitions"]);
    linked.Set("clips", std::move(clips));
    return linked;
}

}  // namespace bake
