/*
 * Lays the stones of a tile in two passes: first a map of tones that knows only joints and faces,
 * then a colour for each pixel, chosen by looking at its neighbours in that map. Choices come from
 * a Dice whose every roll moves a counter on, so adding, dropping or reordering a roll changes
 * what is drawn after it for the same seed. Slabs, cracks, pebbles and the edge lookup do without
 * the map and serve other painters too.
 */
#include "bake/tiles/brush.h"

#include <algorithm>
#include <array>

#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/paint/noise.h"
#include "core/directions.h"

namespace bake {
namespace {

// The tone of each pixel of a tile before it is lit and worn.
class Paving {
public:
    Paving() { tones.fill(Plain); }

    // Above the tile lies the joint of the one before; to the sides its stones go on.
    int At(int x, int y) const { return y < 0 ? Joint : tones[Index(std::clamp(x, 0, tileSize - 1), y)]; }
    void Fill(Box box, int tone) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) tones[Index(x, y)] = tone;
        }
    }
    // A stone that lies wholly in the tile, which alone may have a tone of its own.
    void Inlay(Box box, Dice& dice) {
        // Lays a joint column on either side and then the stone between them, so the box must keep
        // at least one pixel from both borders.
        Fill({box.x - 1, box.y, box.width + 2, box.height}, Joint);
        Fill(box, dice.Chance(0.5f) ? Dull : Fair);
    }

private:
    // Only y is held to the last row; an x outside 0..15 would land in another row, so At clamps
    // it and Fill needs boxes that fit sideways.
    static size_t Index(int x, int y) { return size_t(std::min(y, tileSize - 1) * tileSize + x); }

    std::array<int, tileSize * tileSize> tones;
};

Paving Pave(const Bond& bond, Dice& dice) {
    Paving paving;
    int top = 0, jointAbove = -tileSize;
    for (const int course : bond.courses) {
        paving.Fill({0, top + course - 1, tileSize, 1}, Joint);
        const int length = dice.Between(bond.shortest, bond.longest);
        if (length <= tileSize - 4) {
            // A length of 12 can only start at 2; its joints then fall on columns 1 and 14, which
            // leaves the border columns to stones that run on.
            jointAbove = dice.Between(2, tileSize - 2 - length);
            paving.Inlay({jointAbove, top, length, course - 1}, dice);
        } else if (dice.Between(1, length) <= tileSize + 4) {
            // Past 20 pixels, longer stones mean fewer upright joints: at a length of 40, half the
            // courses get none.
            int joint = dice.Between(2, tileSize - 3);
            // A joint that nearly lines up with the one above moves by six pixels, wrapping within
            // 2..13: 5 becomes 11, and 10 becomes 4.
            if (std::abs(joint - jointAbove) < 3) joint = 2 + (joint + 4) % (tileSize - 4);
            paving.Fill({joint, top, 1, course}, Joint);
            jointAbove = joint;
        }
        top += course;
    }
    return paving;
}

Paving PaveRoundTallStone(const Bond& bond, Dice& dice) {
    Paving paving;
    int top = 0;
    for (const int course : bond.courses) paving.Fill({0, (top += course) - 1, tileSize, 1}, Joint);
    const int length = dice.Between(9, 11);
    // Laid after the bed joints so that it covers them; being one row short of the tile, it spares
    // the joint at the foot.
    paving.Inlay({dice.Between(2, tileSize - 2 - length), 0, length, tileSize - 1}, dice);
    return paving;
}

}  // namespace

int Dice::Between(int low, int high) { return low + int(Hash01(rolls++, 1, seed) * float(high - low + 1)); }

bool Dice::Chance(float chance) { return Hash01(rolls++, 1, seed) < chance; }

float Blots(int x, int y, float sizeX, float sizeY, int seed, int width, int height) {
    // Zero on the border, a half one pixel in and full from two pixels on, so noise of 0.9 comes
    // out as 0.5, 0.7 and 0.9.
    const float inside = std::min(float(std::min({x, y, width - 1 - x, height - 1 - y})) / 2, 1.0f);
    return 0.5f + (Noise(float(x) / sizeX, float(y) / sizeY, seed) - 0.5f) * inside;
}

Rgba Shaded(Rgba color, float amount) { return Mix(color, ink.WithAlpha(color.a), amount); }

EdgePlace PlaceAgainst(Sides sides, int x, int y, int northInset) {
    using enum MapOrdinalDirections;
    constexpr int last = tileSize - 1;
    const EdgePlace north{y - northInset, x, North}, south{last - y, x, South}, west{x, y, West},
        east{last - x, y, East};
    // A corner is only as near as the farther of its two sides: for NorthWest, pixel (3, 1) has
    // depth 3 and belongs to the west.
    const auto farther = [](EdgePlace a, EdgePlace b) { return a.depth >= b.depth ? a : b; };
    const std::pair<Sides, EdgePlace> edges[] = {{North, north},
                                                 {South, south},
                                                 {West, west},
                                                 {East, east},
                                                 {NorthWest, farther(north, west)},
                                                 {NorthEast, farther(north, east)},
                                                 {SouthWest, farther(south, west)},
                                                 {SouthEast, farther(south, east)}};
    EdgePlace nearest{tileSize, 0, None};
    for (const auto& [side, place] : edges) {
        // On a tie the earlier entry stays; without any sides the result keeps depth 16 and None.
        if (HasFlag(sides, side) && place.depth < nearest.depth) nearest = place;
    }
    return nearest;
}

Image LayStones(const Bond& bond, const Ramp& ramp, int seed) {
    Dice dice(seed);
    const Paving paving = dice.Chance(bond.tallChance) ? PaveRoundTallStone(bond, dice) : Pave(bond, dice);
    return Picture(tileSize, tileSize, [&](int x, int y) {
        const auto isJoint = [&](int dx, int dy) { return paving.At(x + dx, y + dy) == Joint; };
        const float silt = Noise(float(x) / 4, float(y) / 3, seed + 1);
        if (isJoint(0, 0)) return ramp[silt < bond.wear + 0.1f ? Dark : Joint];

        const int tone = paving.At(x, y);
        const bool atEnd = isJoint(-1, 0) || isJoint(1, 0);
        if (atEnd && (isJoint(0, -1) || isJoint(0, 1)) && !bond.grained) return ramp[Dark];
        // Faces are Dull to Fair here, so a step of one tone stays within the ramp.
        if (isJoint(0, -1)) return ramp[tone + (silt > bond.wear)];
        if (isJoint(0, 1) && silt > 1 - bond.wear * 1.5f) return ramp[tone - 1];
        const float blot = bond.grained ? Blots(x, y, 6, 1, seed) : Blots(x, y, 3.5f, 2, seed);
        return ramp[tone - (blot < bond.wear * 0.7f) + (blot > 1 - bond.wear * 0.4f)];
    });
}

Image Slab(int width, int height, const Ramp& ramp, int tone, int seed) {
    return Picture(width, height, [&](int x, int y) {
        if (x == width - 1 || y == height - 1) return ramp[Joint];
        if ((x == 0 || x == width - 2) && (y == 0 || y == height - 2)) return ramp[Dark];
        // Needs a tone from Dark to Fair, since the edges take one step up and one down.
        if (y == 0 || x == 0) return ramp[tone + 1];
        if (y == height - 2) return ramp[tone - 1];
        return ramp[tone - (Blots(x, y, 3.5f, 2, seed, width, height) < 0.2f)];
    });
}

void Crack(Image& image, int x, int y, int length, Rgba color, Rgba lip, Dice& dice) {
    const int lean = x < image.Width() / 2 ? 1 : -1;
    for (int step = 0; step < length; ++step, ++y) {
        image.Set(x, y, color);
        if (dice.Chance(0.55f)) image.Set(x += lean, y, color);
        // The crack only ever leans away from this side, so later steps do not cover the lip.
        image.Paint(x - lean, y + 1, lip);
    }
}

void Pebble(Image& image, int x, int y, int width, const Ramp& ramp) {
    image.FillBox({x, y, width, 1}, ramp[Lit]);
    image.FillBox({x, y + 1, width + 1, 1}, ramp[Fair]);
    image.FillBox({x, y + 2, width + 2, 1}, ramp[Joint]);
}

}  // namespace bake
