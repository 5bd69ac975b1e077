/*
 * Paints the ground tiles of a theme, each fixed by its seed and the sides it is given. Most start
 * from the same laid stones and then replace pixels by their distance from an edge, while the pit
 * cover starts from a single slab. Shadows of walls go on last, over whatever has been painted,
 * which is why the rim asks for a floor without walls and casts them itself.
 */
#include <cmath>

#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/paint/noise.h"
#include "bake/tiles/brush.h"
#include "bake/tiles/theme.h"
#include "core/directions.h"

namespace bake {
namespace {

using enum MapOrdinalDirections;

// Depths 0 to 5 are kerb, and depth 6 is the joint behind it, so seven pixels are taken from the
// floor.
constexpr int kerbWidth = 6;

// How far a pixel is inside an area that ends on those sides, with its corners rounded off.
float DepthInPatch(Sides ends, int x, int y) {
    // Measured from pixel centres, so both sides mirror each other: column 0 is 0.5 from the west,
    // column 15 is 0.5 from the east.
    const float west = float(x) + 0.5f, north = float(y) + 0.5f, east = tileSize - west, south = tileSize - north;
    for (const auto& [corner, across, down] : {std::tuple{NorthWest, west, north},
                                               {NorthEast, east, north},
                                               {SouthWest, west, south},
                                               {SouthEast, east, south}}) {
        if (ends == corner) return std::hypot(across, down);
    }
    constexpr float radius = 14;
    // A side on which the area does not end counts as a full radius away and so adds nothing to
    // the distance below.
    const float across = HasFlag(ends, West) ? west : HasFlag(ends, East) ? east : radius;
    const float down = HasFlag(ends, North) ? north : HasFlag(ends, South) ? south : radius;
    // With only a northern end this is just the distance from it; with north and west, pixel (0,
    // 0) gets 14 - hypot(13.5, 13.5), about -5.
    return radius - std::hypot(std::max(radius - across, 0.0f), std::max(radius - down, 0.0f));
}

}  // namespace

Image Theme::Floor(int seed, Sides walls) const {
    Image tile = LayStones(floorBond, floor, seed);
    CastShadows(tile, walls);
    return tile;
}

// The light comes from the upper left, so a wall to the east only darkens the crease.
void Theme::CastShadows(Image& tile, Sides walls) const {
    // Strength in steps: with a reach of 9, depth 0 gives 3, depths 1 to 4 give 2, 5 to 8 give 1,
    // and the rest 0.
    const auto fade = [](int depth, int reach) {
        return depth < 1 ? 3 : depth < reach / 2 + 1 ? 2 : depth < reach ? 1 : 0;
    };
    tile = Picture(tileSize, tileSize, [&](int x, int y) {
        const int north = fade(y, 9), west = fade(x, 6), east = fade(tileSize - 1 - x, 2);
        int band = 0;
        // A wall only at a corner shades just where both its sides would, hence the smaller
        // strength. Shadows that overlap take the strongest and do not add up.
        for (const auto& [side, strength] : {std::pair{North, north},
                                             {West, west},
                                             {East, east},
                                             {NorthWest, std::min(north, west)},
                                             {NorthEast, std::min(north, east)}}) {
            if (HasFlag(walls, side)) band = std::max(band, strength);
        }
        return Shaded(tile.Get(x, y), std::array{0.0f, 0.2f, 0.4f, 0.62f}[size_t(band)] * shadow);
    });
}

Image Theme::WornFloor(int seed) const {
    Image tile = Floor(seed);
    if (floorBond.grained) return tile;
    // An offset seed keeps these rolls apart from those that laid the stones.
    Dice dice(seed + 1000);
    // Leaves room for the longest crack: from row 6, eight steps end on row 13 with the lip on 14.
    const int x = dice.Between(3, 10), y = dice.Between(1, 6);
    const bool isHot = lava.Size() > 0;
    const Rgba filling = Mix(floor[Joint], accent[1], isHot ? 0.4f : 0.5f);
    // With lava each remainder has its own damage; otherwise 4 to 10 leave the floor whole.
    switch (seed % (isHot ? 4 : 11)) {
        case 0: Crack(tile, x, y, dice.Between(5, 8), floor[Joint], floor[Fair], dice); break;
        case 1:
            Pebble(tile, x, y, 2, floor);
            Pebble(tile, 14 - x, y + 5, 1, floor);
            break;
        case 2:  // Something has settled in a crack.
            Crack(tile, x, y, 7, filling, isHot ? floor[Joint] : floor[Dull], dice);
            break;
        case 3:
            // The dark ellipse, one pixel higher, covers all but the lower rim of this one, which
            // makes a hollow.
            tile.FillEllipse({float(x + 1), float(y + 5)}, 3, 2, floor[Lit]);
            tile.FillEllipse({float(x + 1), float(y + 4)}, 3, 2, floor[Dark]);
            break;
        default: break;
    }
    return tile;
}

// A kerb of pale stones, so that the edge of a pit reads at a glance.
Image Theme::Rim(int seed, Sides pits, Sides walls) const {
    Image tile = Floor(seed);
    Ramp kerb;
    // The lighter the tone, the more white it gets, from none for Joint to a quarter for Lit, so
    // the kerb gains contrast too.
    for (int tone = Joint; tone <= Lit; ++tone) kerb.tones.push_back(Mix(floor[tone], white, 0.05f * float(tone)));
    const int joint = Dice(seed).Between(5, 10);
    tile = Picture(tileSize, tileSize, [&](int x, int y) {
        const auto [depth, along, side] = PlaceAgainst(pits, x, y);
        if (depth > kerbWidth) return tile.Get(x, y);
        if (depth == kerbWidth) return floor[Joint];
        const bool atJoint = along == joint || along == tileSize - 1;
        if (depth == 0) return side == South && !atJoint ? kerb[Dark] : Shaded(rock[Joint], 0.5f);
        if (atJoint) return kerb[Joint];
        const bool facesLight = side == North || side == West;
        if (depth == 1) return kerb[facesLight || side == South ? Lit : Dull];
        // Gives the two stones different faces: mostly Plain before the joint, mostly Dull after
        // it.
        return kerb[Dull + (Hash01(x / 2, y, seed) < (along < joint ? 0.85f : 0.2f))];
    });
    CastShadows(tile, walls);
    return tile;
}

// Bare ground where the paving has gone. It lies lower, so the paving's northern edge shows a face.
Image Theme::Path(int seed, Sides paving) const {
    const auto isBare = [&](int x, int y) {
        // The limit sways around 4, between -0.5 and 8.5, and changes in blocks of two pixels,
        // which makes the edge ragged.
        return DepthInPatch(paving, x, y) > 4 + 9 * (Blots(x / 2 * 2, y / 2 * 2, 4, 4, seed) - 0.5f);
    };
    const Image stones = Floor(seed);
    Image tile = Picture(tileSize, tileSize, [&](int x, int y) {
        if (!isBare(x, y)) return isBare(x, y - 1) ? floor[Lit] : stones.Get(x, y);
        if (!isBare(x, y - 1)) return floor[Joint];
        if (!isBare(x, y - 2) || !isBare(x - 1, y)) return path[Dark];
        const float blot = Blots(x, y, 3, 2, seed), grit = Hash01(x, y, seed);
        return path[grit > 0.97f ? Lit : blot < 0.33f || grit < 0.06f ? Dull : blot > 0.72f ? Fair : Plain];
    });
    Dice dice(seed);
    const int x = dice.Between(3, 10), y = dice.Between(3, 11);
    // Two opposite points around the pebble must be bare, or it would lie across the edge of the
    // paving.
    if (dice.Chance(0.5f) && isBare(x - 1, y - 2) && isBare(x + 3, y + 3))
        Pebble(tile, x, y, dice.Between(1, 3), floor);
    return tile;
}

// A riveted grating.
Image Theme::PitCover(int seed) const {
    Image tile = Slab(tileSize, tileSize, trim, Plain, seed);
    // Slots start on rows 3, 6, 9 and 12, each with a light row below, which ends on row 13, just
    // above the slab's dark lower edge.
    for (int slot = 3; slot < tileSize - 3; slot += 3) {
        tile.FillBox({3, slot, 9, 1}, lava.Size() > 0 ? lava[1] : ink);
        tile.FillBox({3, slot + 1, 9, 1}, trim[Fair]);
    }
    return tile;
}

}  // namespace bake
