/*
 * Turns character files into sprites and a clip set. CharacterKind merges a character over its
 * chain of bases, and BakeCharacter checks the merged keys, builds a Figure and hands the clips to
 * ClipWriter, which draws the frames and describes each animation in nodes. ClipWriter appends its
 * sprites straight to the result, under ids whose common prefix is what a clip's `frames` names.
 * Loose sprites share the figure's colours but skip posing.
 */
#include "bake/characters/character.h"

#include "bake/characters/figure.h"
#include "bake/characters/pose.h"
#include "bake/characters/puppet.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {
namespace {

constexpr float pixelsPerUnit = 16;
// Stops a character that is its own base, directly or through others, from recursing without end.
constexpr int deepestInheritance = 16;

// Makes each clip once under its bare name and once for each direction. The directions are `like` the bare clip, so
// tracks and events that an heir of the set gives it reach all of them.
class ClipWriter {
public:
    ClipWriter(const std::string& id, const Node& character, const Figure& figure, std::vector<Sprite>& sprites)
        : id(id), character(character), figure(figure), sprites(sprites) {}

    void Write(const Node& source, Node& clips) {
        const Node clip = WithMotion(source);
        const std::vector<Keyframe> frames = ReadFrames(clip.Need("frames"), character.Need("poses"), clip["with"]);
        const View bareView = clip["view"] ? ReadView(clip["view"]) : figure.views.front();
        const std::string& name = source.Key();

        Node bare = Drawn(name, frames, bareView);
        // Holds, length and loop are set on the bare clip alone; the directions get them through
        // `like`.
        bare.Set("holds", Holds(frames));
        bare.Set("length", clip.Need("length"));
        bare.Set("loop", clip["loop"].Bool(false));
        clips.Set(name, bare.PlaceAt(source));
        for (View view : allViews) {
            // With views Down and Right, in that order, `walk` holds the Down art and `walkRight`
            // gets its own frames, while `walkDown` and `walkUp` are only `like` the bare clip. A
            // clip with a fixed `view` is drawn once, and its four entries share that art.
            const bool ownArt = !clip["view"] && view != bareView && figure.Has(view);
            Node directed = ownArt ? Drawn(name + ViewName(view), frames, view) : Node::Map();
            directed.Set("like", name);
            clips.Set(name + ViewName(view), directed.PlaceAt(source));
        }
    }

private:
    // A clip is a motion's name, or a map of changes to one.
    Node WithMotion(const Node& source) const {
        const Node& name = source.IsMap() ? source["motion"] : source;
        if (name && !character["motions"].Has(name.String())) name.Fail("unknown motion '" + name.String() + "'");
        Node clip = name ? character["motions"][name.String()] : Node::Map();
        if (source.IsMap())
            for (const Node& change : source) clip.Set(change.Key(), change);
        // `motion` is allowed because the loop above copies it along with the changes.
        clip.AllowKeys({"motion", "frames", "length", "loop", "view", "with"});
        return clip.PlaceAt(source);
    }

    // Each frame lasts until the next, and the last until 1, the end of the clip: times 0, 0.25
    // and 0.75 give holds of 0.25, 0.5 and 0.25.
    static Node Holds(const std::vector<Keyframe>& frames) {
        Node holds = Node::List();
        for (size_t index = 0; index < frames.size(); index++)
            holds.Add((index + 1 < frames.size() ? frames[index + 1].time : 1) - frames[index].time);
        return holds;
    }

    Node Drawn(const std::string& name, const std::vector<Keyframe>& frames, View view) {
        const std::string animation = id + "/" + name;
        Node follow;
        for (size_t index = 0; index < frames.size(); index++) {
            PosedFrame frame = DrawFigure(figure, frames[index], view);
            for (const Node& child : character["follow"]) AddFollowKey(follow, child, frame, frames[index].time);
            frame.sprite.id = animation + "/" + std::to_string(index);
            sprites.push_back(std::move(frame.sprite));
        }
        Node clip = Node::Map({{"frames", Node(animation).PlaceAt(character)}});
        if (follow) clip.Set("tracks", follow);
        return clip;
    }

    static void AddFollowKey(Node& tracks, const Node& child, const PosedFrame& frame, float time) {
        // Anything but `head` and `main` falls to `off`; the key check in BakeCharacter lets no
        // fourth name get this far.
        const Point at = child.Key() == "head" ? frame.head : child.Key() == "main" ? frame.main : frame.off;
        const std::string address = child.String() + ":position";
        Node track = tracks[address] ? tracks[address] : Node::Map({{"ease", "step"}});
        // A frame at 0.25 with the point (8, 24) adds the key `25%` with (0.5, -1.5): pixels
        // become units, and y changes sign.
        track.Set(Node(time * 100).Json() + "%", Node::List({at.x / pixelsPerUnit, -at.y / pixelsPerUnit}));
        tracks.Set(address, track);
    }

    const std::string& id;
    const Node& character;
    const Figure& figure;
    std::vector<Sprite>& sprites;
};

// A picture in the character's colours that is not posed: a portrait, a bow that the game aims.
Sprite LooseSprite(const std::string& id, const Node& source, const Legend& legend) {
    source.AllowKeys({"grid", "pin", "outline"});
    Sprite sprite;
    sprite.id = id + "/" + source.Key();
    // The border leaves room for the outline and shifts the picture by one pixel, which the pivot
    // below makes up for: a pin of 3, 5 in the grid becomes 4, 6.
    sprite.image = legend.Pictures(source.Need("grid")).front().Padded(1);
    if (source["outline"].Bool(true)) sprite.image.Outline(ink);
    const Node& pin = source["pin"];
    sprite.pivot = pin ? Point{pin.At(0).Float() + 1, pin.At(1).Float() + 1}
                       : Point{float(sprite.image.Width() / 2), float(sprite.image.Height() / 2)};
    return sprite;
}

class CharacterKind : public Kind {
public:
    void Bake(Job& job) const override {
        // Asks the file itself, not the merged character, so an heir of an abstract base is still
        // baked.
        if (job.Yaml()["abstract"].Bool(false)) return;
        const std::string id = job.Folder() + "/" + job.Name();
        const Node character = Inherited(job, job.Yaml(), 0);
        BakedCharacter baked = BakeCharacter(id, character, job.ReadYaml(character.Need("palette").String()));
        for (Sprite& sprite : baked.sprites) job.AddSprite(std::move(sprite));
        if (baked.clipSet) job.AddClipSet(id, std::move(baked.clipSet));
    }

private:
    static Node Inherited(Job& job, const Node& source, int depth) {
        const Node& base = source["base"];
        if (!base) return source;
        const std::string path = base.String() + ".character";
        if (!job.Exists(path)) base.Fail("unknown base '" + base.String() + "'");
        if (depth > deepestInheritance) base.Fail("the character is its own base");
        // Resolves the farthest base first and works back, so each file is laid over everything it
        // inherits.
        return Inherited(job, job.ReadYaml(path), depth + 1).Merged(source).PlaceAt(source);
    }
};

// Inherited adds the same extension to a base's name, so the two must change together.
REGISTER_KIND(CharacterKind, ".character");

}  // namespace

BakedCharacter BakeCharacter(const std::string& id, const Node& character, const Node& palette) {
    // Keys are checked after merging, so an unknown one that comes from a base also fails here.
    character.AllowKeys({"base", "abstract", "palette", "target", "views", "colors", "magic", "moods", "arm", "leg",
                         "neck", "parts", "poses", "motions", "clips", "follow", "sprites"});
    if (character["follow"]) character["follow"].AllowKeys({"head", "main", "off"});
    const Figure figure(character, palette);

    BakedCharacter baked;
    Node clips;
    ClipWriter writer(id, character, figure, baked.sprites);
    for (const Node& clip : character["clips"]) writer.Write(clip, clips);
    for (const Node& sprite : character["sprites"]) baked.sprites.push_back(LooseSprite(id, sprite, figure.legend));
    if (clips)
        baked.clipSet = Node::Map({{"target", character["target"].String("")}, {"clips", clips}}).PlaceAt(character);
    return baked;
}

}  // namespace bake
