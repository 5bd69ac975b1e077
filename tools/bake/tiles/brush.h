#pragma once

#include <vector>

#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "core/directions.h"

// What all parts of the theme painter share.
namespace bake {

inline constexpr int tileSize = 16;
inline constexpr Rgba black = Rgba::Hex(0);

// The sides and corners of a tile on which something lies.
using Sides = MapOrdinalDirections;

// The places in the six-tone ramp of a stone.
enum Tone { Joint, Dark, Dull, Plain, Fair, Lit };

// A picture of colorAt(x, y).
template <class ColorAt>
Image Picture(int width, int height, ColorAt&& colorAt) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.Set(x, y, colorAt(x, y));
    }
    return image;
}

// Repeatable choices for one tile.
class Dice {
public:
    explicit Dice(int seed) : seed(seed) {}

    // Both ends included.
    int Between(int low, int high);
    bool Chance(float chance);

private:
    int seed, rolls = 0;
};

// Noise in 0..1 with blots of that size, which is 0.5 along the picture's border, so that any two tiles join.
float Blots(int x, int y, float sizeX, float sizeY, int seed, int width = tileSize, int height = tileSize);

// Towards the cool dark of all shadows.
Rgba Shaded(Rgba color, float amount);

// Where a pixel lies against an edge that runs along some sides of its tile, and turns at mitred corners.
struct EdgePlace {
    int depth;   // 0 for the pixels that touch the edge
    int along;   // its x or y, whichever runs with the edge
    Sides side;  // the one of the four sides on which the edge lies
};
// `northInset` moves a northern edge that many pixels into the tile; above it the depth is negative.
EdgePlace PlaceAgainst(Sides sides, int x, int y, int northInset = 0);

// Stones laid in rows.
struct Bond {
    std::vector<int> courses;  // their heights, which add up to a tile
    int shortest = 8, longest = 16;
    float tallChance = 0;  // of a stone through all courses
    float wear = 0.2f;     // how much of the joints has filled up, and of the faces has chipped
    bool grained = false;  // planks
};

// One tile of a bond. Stones run on over the left and right borders, so all tiles of a bond join, mirrored or not.
Image LayStones(const Bond& bond, const Ramp& ramp, int seed);
// One dressed stone of any size, with its joint on the right and below.
Image Slab(int width, int height, const Ramp& ramp, int tone, int seed);
// A jagged line down from a point, with a lit lip beside it.
void Crack(Image& image, int x, int y, int length, Rgba color, Rgba lip, Dice& dice);
// A lump with a lit top and a shadow below.
void Pebble(Image& image, int x, int y, int width, const Ramp& ramp);

}  // namespace bake
