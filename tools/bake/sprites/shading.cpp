/*
 * Picks how many tones lighter or darker a pixel is than its material's middle. ShadeStep measures
 * the unbroken runs of the mask through the pixel, across and down, and the chosen style turns the
 * pixel's place in them into a step.
 */
#include "bake/sprites/shading.h"
#include "bake/kit/node.h"
#include "bake/paint/image.h"

#include <cmath>

namespace bake {
namespace {

// The unbroken line of covered pixels through a pixel.
struct Run {
    int before = 0, after = 0;

    int Length() const { return before + after + 1; }
    // From 0 at the lit end to 1 at the far end.
    float Position() const { return (float(before) + 0.5f) / float(Length()); }
};

Run RunThrough(const Image& mask, int x, int y, int dx, int dy) {
    // The walk can go past the mask's border, so it relies on Covers being false there.
    Run run;
    while (mask.Covers(x - dx * (run.before + 1), y - dy * (run.before + 1))) ++run.before;
    while (mask.Covers(x + dx * (run.after + 1), y + dy * (run.after + 1))) ++run.after;
    return run;
}

int Band(float position, float litBelow, float darkAbove) { return (position < litBelow) - (position > darkAbove); }

int Bevel(Run across, Run down) {
    int lit = (across.before == 0) + (down.before == 0), dark = (across.after == 0) + (down.after == 0);
    // Corners where a lit and a dark edge meet, such as the lower left, come out even at 0.
    return (lit > dark) - (lit < dark);
}

int Round(Run across, Run down) {
    // A long, thin patch is shaded across its width, not along its length.
    float share = float(down.Length()) / float(across.Length() + down.Length());
    // With 4 across and 20 down, the share is 0.83, so the place across counts most.
    return Band(std::lerp(down.Position(), across.Position(), share), 0.35f, 0.65f);
}

bool IsHighlight(Run across, Run down) {
    return across.Length() >= 4 && down.Length() >= 4 && across.before > 0 && down.before > 0 &&
           across.Position() < 0.34f && down.Position() < 0.34f;
}

}  // namespace

Shading ReadShading(const Node& node, Shading fallback) {
    // The order matches Shading, as the index is cast to it.
    constexpr std::string_view names[] = {"flat", "bevel", "round", "shiny", "column", "facet"};
    if (!node) return fallback;
    for (size_t i = 0; i < std::size(names); ++i) {
        if (names[i] == node.String()) return Shading(i);
    }
    node.Fail("'shade' is flat, bevel, round, shiny, column or facet");
}

int ShadeStep(const Image& mask, int x, int y, Shading shading) {
    if (shading == Shading::Flat) return 0;
    Run across = RunThrough(mask, x, y, 1, 0), down = RunThrough(mask, x, y, 0, 1);
    switch (shading) {
        case Shading::Bevel: return Bevel(across, down);
        case Shading::Shiny: return IsHighlight(across, down) ? 2 : Round(across, down);
        case Shading::Column: return Band(across.Position(), 0.33f, 0.68f);
        // The upper left is lighter, the lower right darker, and the lower left evens out to 0.
        case Shading::Facet: return (across.Position() < 0.5f) - (down.Position() > 0.6f);
        default: return Round(across, down);
    }
}

}  // namespace bake
