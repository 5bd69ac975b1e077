/*
 * Draws the layers of one sprite frame onto an image. Each copy of a shape is sampled at every
 * pixel for a depth, above 0 inside the shape, and a heat; the samples then erase, join a glow or
 * become a mask that is filled. Glow stays in `tones` until Cool blends it into the image, and Lay
 * cools first, so a later patch lands on top of it. Finish cools what is left and moves the image
 * out, so it has to be the last call.
 */
#include "bake/sprites/canvas.h"

#include <algorithm>
#include <cmath>

#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/paint/noise.h"
#include "bake/sprites/inks.h"
#include "bake/sprites/placement.h"
#include "bake/sprites/shading.h"
#include "bake/sprites/shapes.h"

namespace bake {
namespace {

// Glow holds its tones at 0 or above, so no lit pixel can be taken for an unlit one.
constexpr float unlit = -1;
// Heat from 0 to 1 runs through this many of a ramp's lightest tones.
constexpr int glowBands = 4;

Point CentreOf(int x, int y) { return {float(x) + 0.5f, float(y) + 0.5f}; }

// `rough` dents a shape's edge by that many pixels; `erode`, from 0 to 1, eats it away.
struct Wear {
    Sample Apply(Sample sample) const {
        // With noise from 0 to 1 a dent moves the edge by at most `rough`, so a pixel further out
        // stays outside.
        if (sample.depth < -rough) return sample;
        float x = sample.grain.x / cell + 31.3f, y = sample.grain.y / cell + 17.7f;
        if (rough > 0) {
            float dent = Noise(x, y, seed) * 2 - 1;
            sample.depth += dent * rough;
            sample.heat += dent * 0.2f;
        }
        if (erode > 0) {
            // What is left falls as `erode` grows, and hot parts last longest: at erode 1, noise
            // 0.5 and heat 1 give 0.4 + 0.2 - 0.85 = -0.25, which puts the pixel outside. Heat is
            // capped by the same number, so the shape cools towards each hole.
            float left = 0.8f * Noise(x, y, seed + 1) + 0.2f * std::min(sample.heat, 1.0f) - erode * 0.85f;
            sample.depth = std::min(sample.depth, left * cell);
            sample.heat = std::min(sample.heat, 0.12f + left * 2.6f);
        }
        return sample;
    }

    float rough, erode, cell;
    int seed;
};

// `speckle: [share, width, height]` mottles a material with patches a tone darker and lighter.
int SpeckleStep(const std::vector<float>& speckle, int x, int y, int seed) {
    if (speckle.empty()) return 0;
    float width = speckle.size() > 1 ? speckle[1] : 2, height = speckle.size() > 2 ? speckle[2] : width;
    float noise = Noise((float(x) + 0.3f) / width, (float(y) + 0.3f) / height, seed);
    // A share of 0.2 makes noise below 0.2 a tone darker and noise above 0.88 a tone lighter.
    return (noise > 1 - speckle[0] * 0.6f) - (noise < speckle[0]);
}

}  // namespace

void ApplyOutline(Image& image, const Node& outline, const Inks& inks) {
    if (!outline || (outline.IsBool() && !outline.Bool())) return;
    image.Outline(outline.IsBool() ? ink : inks.Color(outline));
}

void ApplyRecolor(Image& image, const Node& recolor, const Inks& inks) {
    // Every swap reads the picture as it was and copies over just the pixels it changed, so
    // `{fire: water, water: fire}` exchanges the two instead of turning both into one.
    const Image before = image;
    for (const Node& swap : recolor) {
        Ink from = inks.Read(Node(swap.Key()).PlaceAt(swap));
        Image swapped = before;
        if (from.material) {
            swapped.Recolor(*from.material, inks.Material(swap));
        } else {
            swapped.Replace(from.color, inks.Color(swap));
        }
        for (size_t i = 0; i < before.Pixels().size(); ++i) {
            if (swapped.Pixels()[i] != before.Pixels()[i]) image.Pixels()[i] = swapped.Pixels()[i];
        }
    }
}

std::vector<Sample> Canvas::SampleShape(const Node& layer, const ShapeKind& kind, const Placement& placement) const {
    const Timeline& now = placement.timeline;
    ShapeArguments arguments{now.Numbers(layer[kind.name]),
                             now.Numbers(layer["width"]),
                             now.Numbers(layer["trim"]),
                             placement.seed,
                             moment.frame,
                             moment.Phase()};
    // Rect reads its numbers by index, so the count is checked before the shape is made.
    if (arguments.numbers.size() < kind.fewestNumbers) {
        layer[kind.name].Fail("this shape needs at least " + std::to_string(kind.fewestNumbers) + " numbers");
    }
    const Shape shape = kind.make(arguments);
    const Wear wear{now.Number(layer["rough"], 0), now.Number(layer["erode"], 0),
                    std::max(now.Number(layer["grain"], 4), 0.5f), placement.seed};
    auto sample = [&](int x, int y) { return wear.Apply(shape(placement.ToLocal(CentreOf(x, y)))); };
    const bool mirrored = layer["mirror"].Bool(false);
    std::vector<Sample> samples;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // The twin mirrors across the canvas, not across the copy: at width 16, x 3 also looks
            // at x 12, and the deeper sample wins.
            Sample own = sample(x, y), twin = mirrored ? sample(image.Width() - 1 - x, y) : own;
            samples.push_back(twin.depth > own.depth ? twin : own);
        }
    }
    return samples;
}

void Canvas::DrawShape(const Node& layer, const ShapeKind& kind) {
    for (const Placement& placement : PlaceCopies(layer, moment, kind.absolute ? Point() : Middle())) {
        std::vector<Sample> samples = SampleShape(layer, kind, placement);
        if (layer["cut"].Bool(false)) {
            Cut(samples);
        } else if (layer["glow"] || (glows && !layer["fill"])) {
            Glow(layer, placement.timeline, samples);
        } else {
            Image mask(image.Width(), image.Height());
            for (size_t i = 0; i < samples.size(); ++i) mask.Pixels()[i] = samples[i].depth > 0 ? white : clear;
            Fill(layer, placement, mask);
        }
    }
}

void Canvas::DrawPicture(const Node& layer, const Image& picture) {
    // Keeps a pixel centre that falls exactly between two of the picture's from wavering.
    constexpr float nudge = 0.01f;
    const Point half{float(picture.Width()) / 2, float(picture.Height()) / 2};
    Point home = Middle();
    // Placement works from the picture's middle, so a corner at 3, 2 of an 8 by 6 picture gives a
    // home of 7, 5.
    if (const Node& corner = layer["corner"]) home = {corner.At(0).Float() + half.x, corner.At(1).Float() + half.y};
    for (const Placement& placement : PlaceCopies(layer, moment, home)) {
        Image placed(image.Width(), image.Height());
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                Point local = placement.ToLocal({float(x) + 0.5f + nudge, float(y) + 0.5f + nudge});
                // Rounding down matters left of and above the picture: a cast alone would turn
                // -0.4 into 0 and repeat the first column.
                placed.Set(x, y, picture.Get(int(std::floor(local.x + half.x)), int(std::floor(local.y + half.y))));
            }
        }
        // PaintGrid mirrors the rows of a grid itself.
        if (!layer["grid"] && layer["mirror"].Bool(false)) placed.Draw(placed.FlippedX(), 0, 0);
        layer["fill"] ? Fill(layer, placement, placed) : Lay(layer, placed);
    }
}

// It takes from the glow that is being built up, which cools along the cut; with none, it erases.
void Canvas::Cut(const std::vector<Sample>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!tones.empty()) {
            // A pixel 1 outside the cut is held to tone 2 and one 3 outside to 3.4. The cap is
            // never below 1.3, so unlit pixels stay unlit.
            tones[i] = samples[i].depth > 0 ? unlit : std::min(tones[i], 1.3f - samples[i].depth * 0.7f);
        } else if (samples[i].depth > 0) {
            image.Pixels()[i] = clear;
        }
    }
}

void Canvas::Glow(const Node& layer, Timeline now, const std::vector<Sample>& samples) {
    Ramp ramp = layer["glow"] && !layer["glow"].IsBool() ? inks.Material(layer["glow"]) : inks.Own();
    // The old glow must cool before `glowRamp` changes, since Cool reads its colours from there.
    if (ramp.tones != glowRamp.tones || layer["above"].Bool(false)) Cool();
    glowRamp = ramp;
    tones.resize(samples.size(), unlit);
    const float heat = now.Number(layer["heat"], 1), shift = now.Number(layer["tone"], 0);
    const bool clipped = layer["inside"].Bool(false);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].depth <= 0 || (clipped && tones[i] == unlit && image.Pixels()[i].IsClear())) continue;
        // Heat 0.5 gives tone 3. The clamp to 0.999 keeps full heat below 5, so without a shift
        // the whole part is 1 to 4.
        float tone = 1 + std::clamp(samples[i].heat * heat, 0.0f, 0.999f) * glowBands + shift;
        tones[i] = std::max({tones[i], tone, 0.0f});
    }
}

void Canvas::Cool() {
    for (size_t i = 0; i < tones.size(); ++i) {
        Rgba& pixel = image.Pixels()[i];
        // Tone 4 is the ramp's lightest and tone 3 the one before it.
        if (tones[i] != unlit) pixel = Blend(pixel, glowRamp[int(tones[i]) + glowRamp.Size() - 1 - glowBands]);
    }
    tones.clear();
}

void Canvas::Fill(const Node& layer, const Placement& placement, const Image& mask) {
    const Ink paint = layer["fill"] ? inks.Read(layer["fill"]) : Ink{clear, inks.Own()};
    const Shading shading =
        ReadShading(layer["shade"], layer["rect"] || layer["box"] ? Shading::Bevel : Shading::Round);
    const int step = paint.step + int(std::lround(placement.timeline.Number(layer["tone"], 0)));
    const std::vector<float> speckle = layer["speckle"].Floats();
    Image patch(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (!mask.Covers(x, y)) continue;
            int light = paint.material ? ShadeStep(mask, x, y, shading) : 0;
            // Speckle touches only the middle tone, leaving the lit and dark sides whole.
            if (light == 0) light = SpeckleStep(speckle, x, y, placement.seed);
            patch.Set(x, y, paint.material ? paint.material->Shade(step + light) : paint.color);
        }
    }
    Lay(layer, patch);
}

void Canvas::Lay(const Node& layer, Image picture) {
    Cool();
    // Recolouring comes before the outline, so the outline keeps the colour it names.
    ApplyRecolor(picture, layer["recolor"], inks);
    ApplyOutline(picture, layer["outline"], inks);
    const bool clipped = layer["inside"].Bool(false), cuts = layer["cut"].Bool(false);
    for (size_t i = 0; i < picture.Pixels().size(); ++i) {
        Rgba &pixel = image.Pixels()[i], top = picture.Pixels()[i];
        // DrawShape handles a cut shape before this point, so `cut` here erases where a picture
        // covers. With `inside`, clear pixels stay clear.
        if (!top.IsClear() && !(clipped && pixel.IsClear())) pixel = cuts ? clear : Blend(pixel, top);
    }
}

Image Canvas::Finish() {
    Cool();
    return std::move(image);
}

}  // namespace bake
