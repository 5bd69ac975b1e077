#include <algorithm>
#include <cmath>

#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/paint/noise.h"
#include "bake/tiles/brush.h"
#include "bake/tiles/theme.h"

namespace bake {
namespace {

// How far a pixel lies from the nearest seam between the plates of skin on the lava, which repeat from tile to tile.
float SeamDistance(int x, int y) {
    constexpr Point plates[] = {{3, 2}, {11.5f, 6}, {5, 11.5f}};
    std::vector<float> distances;
    for (const Point plate : plates) {
        for (int copy = 0; copy < 9; ++copy) {
            const float dx = plate.x + float((copy % 3 - 1) * tileSize - x);
            const float dy = plate.y + float((copy / 3 - 1) * tileSize - y);
            distances.push_back(std::hypot(dx, dy * 1.4f));
        }
    }
    std::ranges::sort(distances);
    return distances[1] - distances[0];
}

}  // namespace

// Columns of rock that sink into the dark, or into the glow of the lava.
Image Theme::Cliff(int seed, int row) const {
    constexpr int height = 3 * tileSize;
    const bool overLava = lava.Size() > 0;
    return Picture(tileSize, tileSize, [&](int x, int y) {
        // The clefts cross the tile's borders at fixed places, and wander in between.
        const int sway = int(std::lround(5 * (Blots(4 + x / 2, y, 2.5f, 5, seed) - 0.5f)));
        const int across = std::clamp(x + (x > 1 && x < tileSize - 2 ? sway : 0), 0, tileSize - 1);
        const int column = across < 5 ? 0 : across < 12 ? 1 : 2;
        const int inColumn = across - std::array{-4, 5, 12}[size_t(column)];
        const int ledge = column == 1 ? Dice(seed).Between(2, 13) : row == 1 ? 3 : 10;
        int tone = inColumn == 0 ? Joint : inColumn < 3 ? Fair : inColumn < 6 ? Plain : Dull;
        if (inColumn > 0 && y == ledge) tone = Dark;
        if (inColumn > 0 && y == ledge + 1) ++tone;

        const int depth = row * tileSize + y + (column == 1 ? 2 : 0);
        if (depth < 4) return Shaded(rock[tone], y < 2 ? 0.7f : 0.45f);
        const float sunk = float(depth / 5 * 5) / height;
        if (ice.Size() > 0 && row == 2) {
            // The foot of the cliff is the pit's own water, which a deep pit repeats: only its top still shows rock.
            const Rgba pool = IcedWater(seed).Get(x, y);
            return y < 3 ? Mix(Mix(rock[tone], ice[0], 0.85f), pool, float(y) / 3) : pool;
        }
        if (ice.Size() > 0) {
            // Rime clings to the ledges, and the rock goes down into still, dark water.
            if (inColumn > 0 && y == ledge + 1 && depth < 2 * tileSize) return Mix(rock[tone], ice[4], 0.55f);
            return Mix(rock[tone], ice[0], std::min(sunk * 1.25f, 1.0f));
        }
        // The rock goes down into the haze of the sky, and at the foot of the cliff the clouds drift past.
        if (cloud.Size() > 0) {
            if (row == 2) {
                const Rgba sky = CloudSea(seed).Get(x, y);
                return y < 4 ? Mix(Mix(rock[tone], cloud[1], 0.8f), sky, float(y) / 4) : sky;
            }
            return Mix(rock[tone], cloud[1], std::min(sunk * 1.2f, 0.95f));
        }
        // The rock goes down into a charged dark, whose glow licks up the foot of the cliff.
        if (charge.Size() > 0) {
            if (row == 2 && y > 9)
                return Mix(Mix(rock[tone], charge[1], 0.85f), ChargedVoid(seed).Get(x, y), float(y - 9) / 6);
            const float lick = row == 2 ? Noise(float(x) / 2, float(y) / 3, seed + 4) * float(y) / 10 : 0;
            const Rgba sunken = Mix(rock[tone], charge[0], std::min(sunk * 1.3f, 0.92f));
            return lick > 0.55f ? Mix(sunken, charge[2], 0.5f) : sunken;
        }
        // The rock goes down into the murk of a pool of poison, whose scum laps at it.
        if (poison.Size() > 0) {
            const int lap = row == 1 ? y - 13 + int(Noise(float(x) / 3, 0.5f, seed + 9) * 2.5f) : -1;
            if (lap >= 1) return lap == 1 ? Mix(poison[2], poison[3], 0.3f) : Mix(poison[1], poison[2], 0.5f);
            return Mix(rock[tone], poison[0], std::min(sunk * 1.6f, 0.9f));
        }
        if (!overLava) return Mix(rock[tone], black, std::min(sunk * 1.3f, 1.0f));
        const Rgba dark = Shaded(rock[tone], std::min(0.1f + sunk * 2.2f, 0.78f));
        const float glow = std::max(sunk - 0.35f, 0.0f) * (0.35f + 0.22f * float(tone));
        return Mix(dark, lava[sunk > 0.8f ? 2 : 1], glow);
    });
}

// A skin of plates, which melts away against the rock.
Image Theme::Lava(int seed, Sides rock) const {
    return Picture(tileSize, tileSize, [&](int x, int y) {
        const auto [depth, along, side] = PlaceAgainst(rock, x, y);
        const int shore = depth - int(std::lround(4 * (Blots(along, 8, 3, 3, seed) - 0.5f)));
        if (depth < tileSize - 4) {
            if (shore < 1) return lava[0];
            if (shore < 2) return Mix(lava[3], lava[4], 0.4f);
            if (shore < 3) return lava[3];
            if (shore < 5) return lava[2];
        }
        const float seam = SeamDistance(x, y);
        if (seam < 0.8f) return Mix(lava[2], lava[3], Noise(float(x) / 4, float(y) / 4, 3, 4, 4) > 0.55f ? 0.5f : 0);
        return seam < 2.2f ? Mix(lava[1], lava[2], 0.55f) : seam < 4.5f ? Mix(lava[1], lava[2], 0.2f) : lava[1];
    });
}

Image Theme::IcedWater(int seed) const {
    // A few floes per variant, each a lump of noise inside the tile, so that the open water between them joins.
    struct Floe {
        Point at;
        float radius;
    };
    std::vector<Floe> floes;
    if (seed != 0) {
        Dice dice(seed);
        for (int count = dice.Between(0, 2); count > 0; --count) {
            const float radius = float(dice.Between(3, 6));
            floes.push_back({{float(dice.Between(int(radius) + 1, tileSize - 2 - int(radius))),
                              float(dice.Between(int(radius) + 1, tileSize - 2 - int(radius)))},
                             radius});
        }
    }
    const auto inside = [&](int x, int y) {
        for (const Floe& floe : floes) {
            const float out = std::hypot(float(x) + 0.5f - floe.at.x, (float(y) + 0.5f - floe.at.y) * 1.3f);
            if (out < floe.radius * (0.75f + 0.5f * Noise(float(x) / 2.5f, float(y) / 2.5f, seed + 3))) return true;
        }
        return false;
    };
    return Picture(tileSize, tileSize, [&](int x, int y) {
        const float ripple = Noise(float(x) / 5, float(y) / 2.5f, 11, tileSize / 5, 0);
        const Rgba water = ripple > 0.68f ? Mix(ice[0], ice[1], 0.35f) : ice[0];
        if (!inside(x, y)) return inside(x, y - 1) ? ice[1] : water;
        if (!inside(x - 1, y) || !inside(x, y - 1)) return ice[4];
        if (!inside(x + 1, y) || !inside(x, y + 1)) return ice[2];
        const float frost = Noise(float(x) / 2, float(y) / 2, seed + 5);
        return frost > 0.75f ? ice[4] : frost < 0.22f ? ice[2] : ice[3];
    });
}

Image Theme::PoisonPool(int seed) const {
    Image tile = Picture(tileSize, tileSize, [&](int x, int y) {
        const float murk = Noise(float(x) / 4, float(y) / 3, 13, tileSize / 4, tileSize / 4);
        const Rgba pool = Mix(poison[0], poison[1], 0.35f + 0.5f * murk);
        // The scum drifts in blots that meet the border alike in every variant, so that pools join.
        const float scum = Blots(x, y, 6, 4, seed);
        if (scum < 0.27f) return Mix(poison[1], poison[2], 0.3f);
        if (scum < 0.3f) return Mix(poison[1], poison[2], 0.6f);
        return pool;
    });
    // A bubble or two, well inside the tile: a ring with a glint on its upper left.
    Dice dice(seed + 300);
    for (int bubble = dice.Chance(0.4f) ? dice.Between(1, 2) : 0; bubble > 0; --bubble) {
        const int cx = dice.Between(3, 12), cy = dice.Between(3, 12), r = dice.Between(1, 2);
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                const int d = x * x + y * y;
                if (d > r * r + r) continue;
                const bool rim = d >= r * r - r + 1 || r == 1;
                tile.Set(cx + x, cy + y, rim ? poison[3] : Mix(poison[1], poison[2], 0.6f));
            }
        }
        tile.Set(cx - r + 1, cy - r + 1 - (r == 1), poison[4]);
    }
    return tile;
}

Image Theme::CloudSea(int seed) const {
    return Picture(tileSize, tileSize, [&](int x, int y) {
        const float haze = Noise(float(x) / 5, float(y) / 4, 17, tileSize / 5, tileSize / 4);
        const Rgba sky = Mix(cloud[0], cloud[1], 0.4f + 0.5f * haze);
        // Banks of cloud meet the border alike in every variant, so that the sky joins from pit to pit.
        const float bank = Blots(x, y, 7, 4, seed);
        if (bank > 0.74f) return Mix(cloud[3], cloud[4], std::min((bank - 0.74f) * 8, 1.0f));
        if (bank > 0.66f) return cloud[3];
        if (bank > 0.6f) return Mix(cloud[2], cloud[3], 0.4f);
        return sky;
    });
}

Image Theme::ChargedVoid(int seed) const {
    Image tile = Picture(tileSize, tileSize, [&](int x, int y) {
        const float haze = Blots(x, y, 5, 4, seed);
        if (haze > 0.72f) return Mix(charge[1], charge[2], (haze - 0.72f) * 1.5f);
        return Mix(charge[0], charge[1], std::clamp((haze - 0.3f) * 1.6f, 0.0f, 1.0f));
    });
    // Some variants hold an arc that forks between two sparks, well inside the tile so that the pits join.
    Dice dice(seed + 500);
    if (seed == 0 || !dice.Chance(0.55f)) return tile;
    int x = dice.Between(3, 5), y = dice.Between(3, 12);
    const int endX = dice.Between(10, 12);
    std::vector<Point> arc;
    while (x <= endX) {
        arc.push_back({float(x), float(y)});
        x += 1;
        y = std::clamp(y + dice.Between(-1, 1), 2, 13);
    }
    const auto glow = [&](int px, int py, const Rgba& color, float amount) {
        if (px >= 0 && py >= 0 && px < tileSize && py < tileSize)
            tile.Set(px, py, Mix(tile.Get(px, py), color, amount));
    };
    for (const Point& p : arc) {
        for (int dy = -1; dy <= 1; ++dy) glow(int(p.x), int(p.y) + dy, charge[2], 0.6f);
    }
    for (const Point& p : arc) glow(int(p.x), int(p.y), charge[3], 1);
    // A fork from the middle, and a white-hot spark at each end.
    const Point middle = arc[arc.size() / 2];
    for (int step = 1; step < 4; ++step) glow(int(middle.x) + step / 2, int(middle.y) + step, charge[3], 0.8f);
    for (const Point& p : {arc.front(), arc.back()}) glow(int(p.x), int(p.y), charge[4], 1);
    return tile;
}

}  // namespace bake
