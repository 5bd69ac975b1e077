/*
 * Puts pictures and limbs onto one canvas and cuts the finished sprite out of it. Place,
 * PlaceBent, PlaceTurned and DrawLimb each gather the pixels of a whole piece as dots and hand
 * them to Stamp, which also shades what lies around them. Positions are relative to an origin
 * within the canvas, y downward. Glow writes single pixels without shading, and Finish crops the
 * canvas and leaves it unchanged.
 */
#include "bake/characters/stage.h"
#include "bake/characters/figure.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace bake {
namespace {

int Round(float value) { return int(std::lround(value)); }

int Floor(float value) { return int(std::floor(value)); }

// Pins lie on whole pixels, so that a part at rest is exactly its grid.
Point PinPixel(const Image& picture, Point pin) {
    // A fraction times the size may come out as 2.9999 where 3 is meant; the slack lifts it over
    // before the floor.
    constexpr float slack = 0.01f;
    return {std::floor(pin.x * float(picture.Width()) + slack), std::floor(pin.y * float(picture.Height()) + slack)};
}

}  // namespace

// Darkens the neighbours first and writes the dots second. The other way round, a piece would
// shade its own inside; this way only the rim left on older pieces stays dark.
void Stage::Stamp(const std::vector<Dot>& dots) {
    constexpr int neighbours[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Dot& dot : dots)
        for (const auto& step : neighbours) {
            const int x = originX + dot.x + step[0], y = originY + dot.y + step[1];
            if (image.Covers(x, y)) image.Set(x, y, legend.Shadow(image.Get(x, y)));
        }
    for (const Dot& dot : dots) image.Set(originX + dot.x, originY + dot.y, dot.color);
}

void Stage::Place(const Image& picture, Point pin, Point at) {
    const Point corner = PinPixel(picture, pin);
    std::vector<Dot> dots;
    for (int y = 0; y < picture.Height(); y++)
        for (int x = 0; x < picture.Width(); x++)
            if (picture.Covers(x, y))
                dots.push_back({Round(at.x) + x - int(corner.x), Round(at.y) + y - int(corner.y), picture.Get(x, y)});
    Stamp(dots);
}

// Each pixel of the stage takes the sample of the picture that lands nearest to its centre.
void Stage::PlaceBent(const Image& picture, Point pin, Point at, const Bend& bend) {
    constexpr int samples = 3;
    const Point corner = PinPixel(picture, pin);
    std::map<std::pair<int, int>, std::pair<float, Rgba>> nearest;
    // Goes one pixel beyond each edge, so that samples from outside the picture compete for the
    // cells along its border.
    for (int y = -samples; y < (picture.Height() + 1) * samples; y++)
        for (int x = -samples; x < (picture.Width() + 1) * samples; x++) {
            const Point source{(float(x) + 0.5f) / samples, (float(y) + 0.5f) / samples};
            const Point bent = bend({source.x - corner.x, source.y - corner.y});
            // A sample bent to (2.7, 1.5) falls into cell (2, 1) and misses its centre by 0.2.
            const float miss = std::hypot(bent.x - std::floor(bent.x) - 0.5f, bent.y - std::floor(bent.y) - 0.5f);
            const std::pair sample{miss, picture.Get(Floor(source.x), Floor(source.y))};
            auto& best = nearest.try_emplace({Floor(bent.x), Floor(bent.y)}, sample).first->second;
            if (miss < best.first) best = sample;
        }
    std::vector<Dot> dots;
    // Clear samples are dropped only now. Had they been skipped earlier, a coloured one further
    // from the centre would have won the cell and fattened the shape.
    for (const auto& [cell, sample] : nearest)
        if (!sample.second.IsClear())
            dots.push_back({Round(at.x) + cell.first, Round(at.y) + cell.second, sample.second});
    Stamp(dots);
}

void Stage::PlaceTurned(const Image& picture, Point pin, Point at, float degrees) {
    // Off the exact diagonal, where samples would fall on the edges of pixels.
    constexpr float nudge = 0.05f;
    const float angle = degrees * std::numbers::pi_v<float> / 180, sine = std::sin(angle), cosine = std::cos(angle);
    const Point corner = PinPixel(picture, pin);
    const int radius = Round(std::hypot(float(picture.Width()), float(picture.Height()))) + 1;
    std::vector<Dot> dots;
    for (int y = -radius; y < radius; y++)
        for (int x = -radius; x < radius; x++) {
            const float dx = float(x) + 0.5f, dy = float(y) + 0.5f;
            // Works backwards from each target pixel to its source, so turning leaves no holes. At
            // 90 degrees a pixel 3 to the right is read from 3 above the pin, which is a clockwise
            // turn.
            const Rgba color = picture.Get(Floor(corner.x + dx * cosine + dy * sine + nudge),
                                           Floor(corner.y - dx * sine + dy * cosine + nudge));
            if (!color.IsClear()) dots.push_back({Round(at.x) + x, Round(at.y) + y, color});
        }
    Stamp(dots);
}

void Stage::DrawLimb(const Limb& limb, const std::vector<Point>& joints) {
    if (limb.tones.empty()) return;
    std::vector<Dot> dots;
    // The bones share one Stamp, or each would cast a shadow on the one before at the joint.
    for (size_t index = 1; index < joints.size(); index++) AddBone(dots, limb, joints[index - 1], joints[index]);
    Stamp(dots);
}

void Stage::AddBone(std::vector<Dot>& dots, const Limb& limb, Point from, Point to) {
    from = {std::round(from.x), std::round(from.y)};
    to = {std::round(to.x), std::round(to.y)};
    // At least one step, as joints on the same pixel would otherwise divide zero by zero.
    const int steps = std::max(1, Round(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y))));
    const bool upright = std::abs(to.y - from.y) >= std::abs(to.x - from.x);
    for (int step = 0; step <= steps; step++) {
        const float along = float(step) / float(steps);
        const int x = Round(std::lerp(from.x, to.x, along)) - limb.width / 2;
        const int y = Round(std::lerp(from.y, to.y, along)) - limb.width / 2;
        for (int across = 0; across < limb.width; across++) {
            // The last pixel across is shaded and the others lit; a limb of width 1 is all shade.
            // Both tones must be there.
            const Rgba tone = limb.tones[across + 1 < limb.width ? 1 : 0];
            dots.push_back(upright ? Dot{x + across, y, tone} : Dot{x, y + across, tone});
        }
    }
}

void Stage::Roll(float degrees) {
    const Image upright = image.Cropped(image.Bounds());
    image = Image(size, size);
    // Turns about the middle of the drawn pixels, halfway down the canvas, where there is room on
    // both sides.
    PlaceTurned(upright, {0.5f, 0.5f}, {0, size / 2 - originY}, degrees);
    const Image rolled = image.Cropped(image.Bounds());
    image = Image(size, size);
    // The turn changes how far down the figure reaches, so its lowest row is set back to one below
    // the origin.
    Place(rolled, {0.5f, 1}, {0, 2});
}

void Stage::Outline() { image.Outline(ink); }

// With `behind`, pixels that are already covered keep their colour.
void Stage::Glow(Point at, Rgba color, bool behind) {
    const int x = originX + Floor(at.x), y = originY + Floor(at.y);
    if (!behind || !image.Covers(x, y)) image.Set(x, y, color);
}

Sprite Stage::Finish() const {
    // The soles stand a little below the pivot, in the middle of the drop shadow.
    constexpr int soleDepth = 1;
    const Box bounds = image.Bounds();
    Sprite sprite;
    // An empty canvas still yields an image of one pixel, with the pivot at its default.
    sprite.image = bounds.width > 0 ? image.Cropped(bounds) : Image(1, 1);
    if (bounds.width > 0) sprite.pivot = {float(originX - bounds.x), float(originY - soleDepth - bounds.y)};
    return sprite;
}

}  // namespace bake
