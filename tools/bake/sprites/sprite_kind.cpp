/*
 * Turns the entries of a ".sprites" file into pictures, one for each frame, and adds a clip set
 * for an entry that has "fps". An entry is first resolved: its base, the file's defaults and its
 * own keys are merged into one recipe. The recipe is then painted frame by frame, from layers that
 * may be grids, shapes, groups of layers or whole other sprites. Since bases name bases and
 * sprites use sprites, both walks call themselves again and carry a depth that stops a circle.
 */
#include <algorithm>

#include "bake/kit/catalogue.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/sprites/canvas.h"
#include "bake/sprites/grids.h"
#include "bake/sprites/inks.h"
#include "bake/sprites/placement.h"
#include "bake/sprites/shapes.h"

namespace bake {
namespace {

// Bounds two separate counts: the steps along a chain of bases, and the sprites used within
// sprites. A group under "layers" adds to neither.
constexpr int deepestNesting = 16;
constexpr int longestSide = 2000;

// A sprite's source with its file's defaults and its base filled in.
struct Recipe {
    // A list gives its length, a number itself, and no "frames" at all gives 1. The floor of 1
    // also keeps the remainder in PaintUsed from dividing by zero.
    int FrameCount() const {
        const Node& frames = node["frames"];
        return std::max(1, frames.IsList() ? int(frames.Size()) : frames.Int(1));
    }

    // A list of frames gives each its own grid, or any other changes.
    Node Frame(int index) const {
        // With a plain number the recipe is the same for each frame, and just the moment handed to
        // the canvas differs.
        if (!node["frames"].IsList()) return node;
        const Node& frame = node["frames"].At(size_t(index));
        return node.Merged(frame.IsMap() ? frame : Node::Map({{"grid", frame}}));
    }

    // Still holds the whole "frames" entry; Frame() lays one of them over the rest.
    Node node;
    // Short names in it are looked for beside these files: its own, then those of its bases.
    std::vector<std::string> paths;
};

// Built once, on first use. The shape names come from ShapeKinds(), so a shape added there is
// accepted as a layer's key with no change here.
const std::vector<std::string_view>& LayerKeys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all = {"use",    "grid",  "layers", "corner",  "frame",   "ramp",
                                             "colors", "fill",  "shade",  "tone",    "speckle", "glow",
                                             "heat",   "above", "width",  "trim",    "rough",   "erode",
                                             "grain",  "cut",   "inside", "outline", "mirror",  "recolor"};
        for (const ShapeKind& kind : ShapeKinds()) all.push_back(kind.name);
        all.insert(all.end(), PlacementKeys().begin(), PlacementKeys().end());
        return all;
    }();
    return keys;
}

// Turns recipes into pictures.
class Painter {
public:
    explicit Painter(Job& job) : job(job) {}

    // Later merges win: first the base, then the defaults, then the entry itself. The base goes
    // through here as well, with its own file's defaults. An entry that is not a map is taken as a
    // grid, and keeps its place in the source for error messages.
    Recipe Resolve(const Node& entry, const std::string& path, int depth = 0) {
        // Two sprites that are each other's base come round until the depth is 17, and fail here.
        if (depth > deepestNesting) entry.Fail("the sprite is its own base");
        Node own = entry.IsMap() ? entry : Node::Map({{"grid", entry}}).PlaceAt(entry);
        const Node& defaults = job.ReadYaml(path)["defaults"];
        const Node& base = own.Has("base") ? own["base"] : defaults["base"];
        Recipe recipe = base ? Find(base, {path}, depth + 1) : Recipe();
        // A sprite that names its own base is a variation of that one, and takes nothing from the defaults.
        recipe.node = (own["base"] ? recipe.node : recipe.node.Merged(defaults)).Merged(own);
        // The nearest file goes in front: an entry in A whose base is in B ends with A, B, and
        // Find tries them in that order.
        recipe.paths.insert(recipe.paths.begin(), path);
        return recipe;
    }

    // The body is the grid with "layers" on top; "under" goes below it and "over" above. Flips and
    // the turn come last, so places in the layers are those of the sprite before it is turned.
    Image Paint(const Recipe& recipe, int frame, int depth = 0) {
        const Node sprite = recipe.Frame(frame);
        sprite.AllowKeys({"base",   "size",  "pivot", "ppu",     "border",  "frames", "fps",
                          "loop",   "ramp",  "glow",  "colors",  "grid",    "mirror", "shade",
                          "layers", "under", "over",  "outline", "recolor", "flip",   "turn"});
        if (depth > deepestNesting) sprite.Fail("the sprite uses itself");
        const Inks inks(ReadRamp(sprite["ramp"] ? sprite["ramp"] : Node("stone")));
        const Image grid = sprite["grid"] ? PaintGrid(sprite["grid"], sprite["colors"], sprite, inks) : Image();
        const Box size = SizeOf(sprite, grid);
        const Frame context{recipe, sprite, inks, {frame, recipe.FrameCount(), sprite["loop"].Bool(false)},
                            size,   depth};

        Image body = PaintLayers(context, sprite["layers"], grid);
        // Done while the body is still alone, so what is under or over it gets no outline. The
        // recolouring below waits until all three are joined.
        ApplyOutline(body, sprite["outline"], inks);
        Image image = PaintLayers(context, sprite["under"], {});
        image.Draw(body, 0, 0);
        image.Draw(PaintLayers(context, sprite["over"], {}), 0, 0);
        ApplyRecolor(image, sprite["recolor"], inks);
        if (sprite["flip"].String("").find('x') != std::string::npos) image = image.FlippedX();
        if (sprite["flip"].String("").find('y') != std::string::npos) image = image.FlippedY();
        // Degrees become quarter turns, cut towards zero. Adding 4 keeps the count above zero for
        // a turn the other way: -90 gives -1 and then 3, while 90 gives 5, which is one turn past
        // a full circle.
        return image.Turned(sprite["turn"].Int(0) / 90 % 4 + 4);
    }

private:
    // What the layers of one picture share. It refers to locals of Paint, so it must not outlive
    // that call.
    struct Frame {
        const Recipe& recipe;
        const Node& sprite;
        const Inks& inks;
        Moment moment;
        Box size;
        int depth;
    };

    static Box SizeOf(const Node& sprite, const Image& grid) {
        if (!sprite["size"] && sprite["grid"]) {
            // An outline needs room: a grid of 14 by 10 makes a sprite of 16 by 12. With "size"
            // given, nothing is added.
            int margin = sprite["outline"].String("false") != "false" ? 2 : 0;
            return {0, 0, grid.Width() + margin, grid.Height() + margin};
        }
        // One item serves for both sides, so 16 is a square and [16, 24] is 16 wide and 24 high.
        std::vector<Node> sides = sprite.Need("size").Items();
        Box size = sides.empty() ? Box() : Box{0, 0, sides.front().Int(), sides.back().Int()};
        if (std::min(size.width, size.height) < 1 || std::max(size.width, size.height) > longestSide) {
            sprite["size"].Fail("a sprite's sides are from 1 to " + std::to_string(longestSide) + " pixels");
        }
        return size;
    }

    Recipe Find(const Node& name, const std::vector<std::string>& near, int depth) {
        std::vector<std::string> ids;
        // A name without a slash is tried as an entry of the near files first, then as it stands.
        // The first hit wins, so a near sprite hides another of the same short name.
        if (name.String().find('/') == std::string::npos) {
            for (const std::string& path : near) ids.push_back(EntryId(path, name.String()));
        }
        ids.push_back(name.String());
        for (const std::string& id : ids) {
            CatalogueEntry entry = FindEntry(job, "Sprites", ".sprites", id);
            if (entry.node) return Resolve(*entry.node, entry.path, depth);
        }
        name.Fail("unknown sprite '" + name.String() + "'");
    }

    // The word "ramp" passes on the ramp of the sprite around it, and any other value is a ramp
    // itself. With neither, the used sprite keeps its own. A frame of the used sprite that names a
    // ramp still wins, as it is merged afterwards.
    Image PaintUsed(const Frame& context, const Node& layer) {
        Recipe used = Find(layer["use"], context.recipe.paths, 0);
        Node ramp =
            layer["ramp"].IsScalar() && layer["ramp"].String() == "ramp" ? context.sprite["ramp"] : layer["ramp"];
        if (ramp) used.node.Set("ramp", ramp);
        int frame = layer["frame"].Int(context.moment.frame);
        if (frame < 0) layer["frame"].Fail("frames count from 0");
        // A shorter animation repeats within a longer one: frame 5 of the outer sprite shows frame
        // 1 of a used sprite that has 4.
        return Paint(used, frame % used.FrameCount(), context.depth + 1);
    }

    // Each call has a canvas of its own, as large as the sprite. That lets a group be finished
    // first and then drawn as one picture under the settings of its outer layer.
    Image PaintLayers(const Frame& context, const Node& layers, const Image& grid) {
        Canvas canvas(context.size.width, context.size.height, context.inks, context.moment,
                      context.sprite["glow"].Bool(false));
        if (grid.Width() > 0) canvas.DrawPicture(Node::Map(), grid);
        for (const Node& layer : layers.Items()) DrawLayer(context, canvas, layer);
        return canvas.Finish();
    }

    // The first key found in this order decides, so a layer with both "use" and "grid" draws the
    // used sprite alone.
    void DrawLayer(const Frame& context, Canvas& canvas, const Node& layer) {
        layer.AllowKeys(LayerKeys());
        if (layer["use"]) return canvas.DrawPicture(layer, PaintUsed(context, layer));
        if (layer["layers"]) return canvas.DrawPicture(layer, PaintLayers(context, layer["layers"], {}));
        if (layer["grid"]) {
            Node colors = context.sprite["colors"].Merged(layer["colors"]);
            return canvas.DrawPicture(layer, PaintGrid(layer["grid"], colors, layer, context.inks));
        }
        for (const ShapeKind& kind : ShapeKinds()) {
            if (layer[kind.name]) return canvas.DrawShape(layer, kind);
        }
        layer.Fail("the layer has no shape, 'grid', 'use' or 'layers'");
    }

    Job& job;
};

// A list is taken as pixels, a name as a share of the picture: "bottom" on 16 by 24 gives (8, 24),
// as y grows downwards. The picture is the finished one, already flipped and turned.
Point ReadPivot(const Node& pivot, const Image& image) {
    if (pivot.IsList()) return {pivot.At(0).Float(), pivot.At(1).Float()};
    constexpr std::pair<std::string_view, Point> named[] = {
        {"center", {0.5f, 0.5f}}, {"bottom", {0.5f, 1}}, {"top", {0.5f, 0}},    {"left", {0, 0.5f}},
        {"right", {1, 0.5f}},     {"topLeft", {0, 0}},   {"bottomLeft", {0, 1}}};
    for (const auto& [name, share] : named) {
        if (name == pivot.String("center")) return {share.x * float(image.Width()), share.y * float(image.Height())};
    }
    pivot.Fail("a pivot is [x, y], center, bottom, top, left, right, topLeft or bottomLeft");
}

Sprite MakeSprite(std::string id, Image image, const Node& source) {
    Sprite sprite{std::move(id), std::move(image), {}};
    // Reads sprite.image because `image` has been moved from by now.
    sprite.pivot = ReadPivot(source["pivot"], sprite.image);
    sprite.pixelsPerUnit = source["ppu"].Float(sprite.pixelsPerUnit);
    const Node& border = source["border"];
    for (size_t side = 0; side < 4; ++side)
        sprite.border[side] = border.IsList() ? border.At(side).Int() : border.Int(0);
    return sprite;
}

class SpritesKind : public Kind {
    void Bake(Job& job) const override {
        Painter painter(job);
        for (const Node& entry : job.Yaml()) {
            // A name that begins with an underscore is only a part for others.
            if (entry.Key() == "defaults" || entry.Key().starts_with('_')) continue;
            const Recipe recipe = painter.Resolve(entry, job.Path());
            const std::string id = EntryId(job.Path(), entry.Key());
            for (int frame = 0; frame < recipe.FrameCount(); ++frame) {
                // Any sprite with "frames" gets numbered ids, even for a single frame: id/0. The
                // clip below names the id without a number.
                std::string frameId = recipe.node["frames"] ? id + "/" + std::to_string(frame) : id;
                job.AddSprite(MakeSprite(frameId, painter.Paint(recipe, frame), recipe.Frame(frame)));
            }
            if (const Node& fps = recipe.node["fps"]) {
                Node clip = Node::Map({{"frames", id}, {"fps", fps}, {"loop", recipe.node["loop"].Bool(false)}});
                job.AddClipSet(id, Node::Map({{"clips", Node::Map({{"Play", clip}})}}));
            }
        }
    }
};

REGISTER_KIND(SpritesKind, ".sprites");

}  // namespace
}  // namespace bake
