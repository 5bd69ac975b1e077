#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/paint/noise.h"
#include "bake/tiles/brush.h"
#include "bake/tiles/theme.h"
#include "core/directions.h"

namespace bake {
namespace {

using enum MapOrdinalDirections;

// The cap of a southern wall lies over the last row of floor. It leaves this much free, to hide less of the actors.
constexpr int southernCapInset = 4;
constexpr int copingWidth = 8;

// A horizontal moulding with a tone for each line.
void Moulding(Image& tile, int top, const Ramp& ramp, std::initializer_list<Tone> lines) {
    for (const Tone tone : lines) tile.FillBox({0, top++, tileSize, 1}, ramp[tone]);
}

// Frost along the room's edge of a coping, thinning back from it in fingers.
bool Rimed(int x, int y, int depth, int seed) {
    const float reach = 1.5f + 3.5f * Noise(float(x + y) / 2.5f, 0.5f, seed + 7);
    return float(depth) < reach || (depth < 6 && Noise(float(x) / 1.5f, float(y) / 1.5f, seed + 8) > 0.8f);
}

void ShadeLines(Image& tile, int top, std::initializer_list<float> amounts) {
    for (const float amount : amounts) tile.FillBox({0, top++, tileSize, 1}, ink.WithAlpha(uint8_t(amount * 255)));
}

}  // namespace

// The game mirrors wall tiles at random, so their light comes from straight above.
Image Theme::Wall(int seed, WallRow row) const {
    Image tile = panelled ? Panelling(seed, row) : Masonry(seed, row);
    if (rooted && !panelled) GrowRoot(tile, seed, row);
    if (charge.Size() > 0 && row == WallRow::Middle) LayRail(tile, seed);
    if (row == WallRow::Lower) ShadeLines(tile, 13, {0.1f, 0.25f, 0.6f});
    return tile;
}

Image Theme::Masonry(int seed, WallRow row) const {
    Image tile = LayStones(wallBond, wall, seed);
    Dice dice(seed + 2000);
    if (row == WallRow::Top) {
        Moulding(tile, 0, cap, {Dull, Dark, Dark});
        ShadeLines(tile, 3, {0.75f, 0.55f, 0.5f, 0.3f, 0.3f, 0.15f, 0.15f, 0.15f});
        // Corbels carry the cap.
        tile.FillBox({5, 3, 6, 3}, cap[Dark]);
        tile.FillBox({6, 6, 4, 1}, cap[Joint]);
        tile.FillBox({6, 3, 4, 2}, cap[Dull]);
    } else if (row == WallRow::Middle) {
        if (seed % 5 == 0) Crack(tile, dice.Between(3, 11), 1, 6, wall[Joint], wall[Plain], dice);
    } else {
        tile.Draw(LayStones({.courses = {9, 7}, .shortest = 13, .longest = 16, .wear = 0.3f}, trim, seed), 0, 7);
        Moulding(tile, 5, trim, {Joint, Lit, Fair});
    }
    return tile;
}

// A copper rail along the face, at one height in every tile so that it runs on from wall to wall, on brackets; now
// and then an arc crawls along it, as a jagged line of light with its halo.
void Theme::LayRail(Image& tile, int seed) const {
    constexpr int top = 6;
    tile.FillBox({0, top - 1, tileSize, 1}, Shaded(trim[Joint], 0.3f));
    tile.FillBox({0, top, tileSize, 1}, trim[Lit]);
    tile.FillBox({0, top + 1, tileSize, 1}, trim[Plain]);
    tile.FillBox({0, top + 2, tileSize, 1}, trim[Dark]);
    tile.FillBox({0, top + 3, tileSize, 1}, ink.WithAlpha(100));
    Dice dice(seed + 6000);
    const int bracket = dice.Between(2, 12);
    tile.FillBox({bracket, top + 3, 2, 3}, trim[Dull]);
    tile.Set(bracket, top + 3, trim[Fair]);
    if (!dice.Chance(0.35f)) return;
    int y = top - 2;
    for (int x = dice.Between(1, 4), end = dice.Between(10, 14); x <= end; ++x) {
        y = std::clamp(y + dice.Between(-1, 1), 1, top - 1);
        if (y > 0) tile.Set(x, y - 1, Mix(tile.Get(x, y - 1), charge[2], 0.6f));
        tile.Set(x, y + 1, Mix(tile.Get(x, y + 1), charge[2], 0.6f));
        tile.Set(x, y, dice.Chance(0.2f) ? charge[4] : charge[3]);
    }
}

// A root that has pushed out of a joint and hangs down the face, thinning to a tip, lit on its left. Its top and foot
// lie inside the tile, so it needs no neighbour to go on.
void Theme::GrowRoot(Image& tile, int seed, WallRow row) const {
    Dice dice(seed + 4000);
    if (!dice.Chance(row == WallRow::Top ? 0.5f : row == WallRow::Middle ? 0.4f : 0.25f)) return;
    const int top = row == WallRow::Top ? 4 : dice.Between(0, 4), length = dice.Between(7, tileSize - 1 - top);
    float x = float(dice.Between(3, 12));
    const float lean = float(dice.Between(-3, 3)) / 10;
    for (int y = top; y < top + length; ++y) {
        const float left = float(top + length - y) / float(length);
        const int width = left > 0.6f ? 3 : left > 0.25f ? 2 : 1;
        x += lean + 0.6f * (Noise(float(y) / 3, 0.5f, seed + 41) - 0.5f);
        const int at = std::clamp(int(std::lround(x)), 1, tileSize - 1 - width);
        for (int i = 0; i < width; ++i)
            tile.Set(at + i, y, path[i == 0 && width > 1 ? Fair : i == width - 1 ? Dark : Dull]);
        tile.Set(at + width, y, Shaded(tile.Get(at + width, y), 0.35f));
        // Side rootlets, and the soil it brought out of the joint.
        if (width > 1 && y > top + 1 && Noise(float(y), float(seed % 97), seed + 42) > 0.78f) {
            const int side = (y + seed) % 2 == 0 ? -1 : width;
            tile.Set(std::clamp(at + side, 0, tileSize - 1), y + 1 < tileSize ? y + 1 : y, path[Dull]);
        }
        if (y == top) tile.FillBox({std::max(at - 1, 0), y, width + 2, 1}, path[Joint]);
    }
}

// Plaster between a beam and a wainscot.
Image Theme::Panelling(int seed, WallRow row) const {
    Image tile = Picture(tileSize, tileSize, [&](int x, int y) {
        const float blot = Blots(x, y, 4, 3, seed);
        const int fromPattern = std::abs(2 * x - 15) / 2 + std::abs(2 * y - 15) / 2;
        if (row == WallRow::Middle && fromPattern == 2) return wall[Lit];
        if (x == 0 || x == tileSize - 1) return wall[Dull];
        return wall[blot < 0.2f ? Dull : blot > 0.8f ? Fair : Plain];
    });
    if (row == WallRow::Top) {
        Moulding(tile, 0, trim, {Dark, Fair, Plain, Plain, Dull, Joint});
        ShadeLines(tile, 6, {0.45f, 0.3f, 0.3f, 0.15f, 0.15f});
    } else if (row == WallRow::Lower) {
        tile.FillBox({0, 0, tileSize, tileSize}, trim[Plain]);
        Moulding(tile, 0, trim, {Lit, Fair, Joint});
        tile.FillBox({2, 4, 12, 8}, trim[Dark]);
        tile.FillBox({3, 6, 10, 5}, trim[Dull]);
        tile.FillBox({2, 11, 12, 1}, trim[Fair]);
    }
    return tile;
}

// Coping stones along the room, and behind them rubble that is lost in the dark.
Image Theme::Cap(int seed, Sides open) const {
    const bool isStraight = open == North || open == South || open == West || open == East;
    const int joint = isStraight ? Dice(seed).Between(3, 12) : -tileSize;
    return Picture(tileSize, tileSize, [&](int x, int y) {
        const auto [depth, along, side] = PlaceAgainst(open, x, y, southernCapInset);
        if (depth < 0) return depth == -1 ? ink.WithAlpha(90) : clear;
        if (depth == 0) return side == South ? cap[Lit] : Shaded(cap[Joint], 0.6f);
        if (depth < copingWidth - 1) {
            const bool facesLight = side == North || side == West;
            if (along == joint) return cap[Joint];
            if (ice.Size() > 0 && Rimed(x, y, depth, seed)) return Mix(cap[Lit], ice[4], depth < 3 ? 0.8f : 0.5f);
            if (depth == 1) return cap[facesLight ? Lit : Fair];
            if (depth == copingWidth - 2) return cap[facesLight ? Dull : Fair];
            if (along == joint + 1) return cap[Fair];
            return cap[Plain - (Blots(x, y, 2.5f, 2, seed) < 0.3f)];
        }
        if (depth == copingWidth - 1) return Shaded(cap[Joint], 0.6f);

        if (hedged) return Hedge(x, y, 0);
        const int rubbleWidth = tileSize - copingWidth - (side == North ? southernCapInset : 0);
        const int left = rubbleWidth - 1 - (depth - copingWidth);
        const auto lump = [&](int dy) { return Noise(float(x) / 2.7f, float(y + dy) / 2, seed) > 0.45f; };
        const Rgba rubble = rock[!lump(0) ? Dull : lump(-1) ? Plain : Fair];
        const float share = std::min(float(left + lump(0)) / 5, 1.0f) * (left > 0);
        // Out in the open the rubble crumbles away at the brink, and the sky shows past it.
        if (openSky) return share > 0.5f ? Mix(rock[Joint], rubble, share) : clear;
        return Mix(black, rubble, share);
    });
}

Image Theme::Beyond(int seed) const {
    if (openSky) return Image(tileSize, tileSize, clear);
    if (!hedged) return Image(tileSize, tileSize, black);
    return Picture(tileSize, tileSize, [&](int x, int y) { return Hedge(x, y, seed); });
}

// Leaves in clumps, lit on their upper left. The pattern repeats with the tile, and a variant differs from it only
// inside its border, so that any two tiles join.
Rgba Theme::Hedge(int x, int y, int seed) const {
    const auto height = [&](int px, int py) {
        const float leaves = Noise(float(px) / 2, float(py) / 2, 71, tileSize / 2, tileSize / 2);
        const float bushes = Noise(float(px) / 8, float(py) / 8, 72, tileSize / 8, tileSize / 8);
        const bool inside = px >= 0 && py >= 0 && px < tileSize && py < tileSize;
        const float own = seed != 0 && inside ? Blots(px, py, 3.5f, 3, seed) - 0.5f : 0;
        return 0.15f + 0.45f * leaves + 0.25f * bushes + 1.1f * own;
    };
    const float here = height(x, y);
    const float slope = here - height(x - 1, y - 1);
    int tone = here < 0.3f ? Joint : here < 0.42f ? Dark : here < 0.56f ? Dull : here < 0.7f ? Plain : Fair;
    if (slope > 0.09f && tone < Lit) ++tone;
    if (slope < -0.09f && tone > Joint) --tone;
    // Thorns catch the light in the bramble's gaps, each with its shadow on its right; the pattern repeats with the
    // tile.
    if (thorny && tone <= Dark) {
        const auto thorn = [](int px, int py) {
            return Noise(float(px) / 2, float(py) / 2, 73, tileSize / 2, tileSize / 2) > 0.83f;
        };
        if (thorn(x, y)) return Mix(path[Lit], trim[Lit], 0.4f);
        if (thorn(x - 1, y)) return path[Dark];
    }
    return rock[tone];
}

}  // namespace bake
