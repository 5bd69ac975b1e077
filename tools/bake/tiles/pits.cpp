#include <cmath>

#include "bake/paint/noise.h"
#include "bake/tiles/theme.h"

namespace bake {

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
        if (depth < 4) return Shaded(rock[tone], y < 2 ? 0.6f : 0.3f);
        const float sunk = float(depth / 5 * 5) / height;
        if (!overLava) return Mix(rock[tone], black, std::min(sunk * 1.5f, 1.0f));
        const Rgba dark = Shaded(rock[tone], std::min(sunk * 1.7f, 0.7f));
        const float glow = std::max(sunk - 0.35f, 0.0f) * (0.35f + 0.22f * float(tone));
        return Mix(dark, lava[sunk > 0.8f ? 2 : 1], glow);
    });
}

// Slow swirls that repeat from tile to tile, and boil up brightest against the rock.
Image Theme::Lava(int seed, Sides rock) const {
    return Picture(tileSize, tileSize, [&](int x, int y) {
        const auto [depth, along, side] = PlaceAgainst(rock, x, y);
        const int shore = depth - int(std::lround(4 * (Blots(along, 8, 3, 3, seed) - 0.5f)));
        if (depth < tileSize - 4) {
            if (shore < 1) return lava[0];
            if (shore < 2) return lava[4];
            if (shore < 4) return lava[3];
        }
        const float swirl = Noise(float(x) / 8 + float(y) / 8, float(y) / 4, 7, 2, 4);
        return swirl > 0.72f ? Mix(lava[2], lava[3], 0.4f) : swirl < 0.3f ? Mix(lava[2], lava[1], 0.35f) : lava[2];
    });
}

}  // namespace bake
