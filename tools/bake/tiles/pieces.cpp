#include "bake/tiles/pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/paint/noise.h"
#include "bake/tiles/brush.h"
#include "bake/tiles/theme.h"
#include "core/directions.h"

namespace bake {
namespace {

struct Order {
    const Theme& theme;
    int width, height;  // in pixels
    int seed;
    const PieceCells& bare;

    // How far, in pixels, a pixel lies from the nearest cell that is left bare; infinite without one.
    float FromBare(int x, int y) const {
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& [column, row] : bare) {
            const float dx = std::max({float(column * tileSize - x), float(x + 1 - (column + 1) * tileSize), 0.0f});
            const float dy = std::max({float(row * tileSize - y), float(y + 1 - (row + 1) * tileSize), 0.0f});
            nearest = std::min(nearest, std::hypot(dx, dy));
        }
        return nearest;
    }
};

// The outlined front of a block that stands out from the wall.
void Block(Image& image, Box box, const Ramp& ramp) {
    image.FillBox({box.x + box.width, box.y + 1, 2, box.height}, ink.WithAlpha(110));
    image.FillBox({box.x - 1, box.y, 1, box.height}, Shaded(ramp[Joint], 0.4f));
    image.Draw(Slab(box.width, box.height, ramp, Plain, box.y), box.x, box.y);
    image.FillBox({box.x + box.width - 3, box.y + 1, 2, box.height - 2}, ramp[Dull]);
}

// From the wall's cap down to the floor.
Image Pilaster(const Order& order) {
    Image image(order.width, order.height);
    const Ramp& stone = order.theme.cap;
    image.FillBox({2, 69, 14, 4}, ink.WithAlpha(90));
    for (int y = 22; y < 60; y += 10) Block(image, {3, y, 10, 10}, stone);
    image.FillBox({3, 24, 10, 3}, ink.WithAlpha(90));
    Block(image, {2, 19, 12, 5}, stone);
    Block(image, {1, 9, 14, 11}, stone);
    image.FillBox({2, 10, 12, 6}, stone[Fair]);
    image.FillBox({1, 16, 13, 1}, stone[Lit]);
    Block(image, {1, 60, 14, 10}, order.theme.trim);
    image.FillBox({1, 60, 13, 2}, order.theme.trim[Lit]);
    return image;
}

// A pit prop with iron straps, as tall as the pilaster.
Image Timber(const Order& order) {
    Image image(order.width, order.height);
    const Ramp &wood = *FindRamp("wood"), &iron = order.theme.trim;
    image.FillBox({4, 14, 11, 56}, ink.WithAlpha(100));
    image.Draw(Picture(10, 57,
                       [&](int x, int y) {
                           if (x == 0 || x == 9 || y == 0 || y == 56) return Shaded(wood[0], 0.5f);
                           if (y < 6) return wood[y == 5 ? 3 : 2];
                           const float grain = Noise(float(x), float(y) / 7, order.seed);
                           return x == 1                    ? wood[2]
                                  : x == 8 || grain < 0.25f ? Mix(wood[0], wood[1], 0.4f)
                                  : grain > 0.7f            ? Mix(wood[1], wood[2], 0.5f)
                                                            : wood[1];
                       }),
               3, 11);
    for (const int y : {22, 41, 60}) {
        image.Draw(Slab(11, 5, iron, Fair, y), 3, y);
        for (const int x : {5, 10}) image.Set(x, y + 2, order.theme.cap[Lit]);
    }
    return image;
}

// The dark of a corner to the west.
Image CornerShade(const Order& order) {
    return Picture(order.width, order.height, [](int x, int) {
        return ink.WithAlpha(x < 2 ? 150 : x < 6 ? 100 : x < 11 ? 50 : 0);
    });
}

// Long and short corner stones at a wall's western end.
Image Quoins(const Order& order) {
    Image image(order.width, order.height);
    for (int y = 0; y < order.height; y += 8) image.Draw(Slab(y % 16 == 0 ? 8 : 5, 8, order.theme.cap, Dull, y), 1, y);
    image.FillBox({0, 0, 1, order.height}, Shaded(order.theme.cap[Joint], 0.6f));
    return image;
}

Image Flagstone(const Order& order) {
    return Slab(order.width, order.height, order.theme.floor, order.seed % 2 ? Fair : Dull, order.seed);
}

Image WallStone(const Order& order) {
    Image image = Slab(order.width, order.height, order.theme.wall, Fair, order.seed);
    image.FillBox({4, 4, order.width - 9, order.height - 9}, order.theme.wall[Dark]);
    image.FillBox({5, 5, order.width - 10, order.height - 10}, order.theme.wall[Plain]);
    return image;
}

// A stretch of the top or the foot of a wall, with a spray of ivy.
template <WallRow row>
Image Ivy(const Order& order) {
    Image image(order.width, order.height);
    for (int x = 0; x < order.width; x += tileSize) image.Draw(order.theme.Wall(order.seed + x, row), x, 0);
    Dice dice(order.seed);
    for (int leaf = 0; leaf < 26; ++leaf) {
        const int x = dice.Between(1, order.width - 4);
        const int reach = dice.Between(0, 11 - std::abs(x - order.width / 2) * 2 / 3);
        const int y = row == WallRow::Top ? 1 + reach : order.height - 3 - reach;
        image.FillBox({x, y + 1, 3, 2}, order.theme.accent[0]);
        image.FillBox({x, y, 2, 2}, order.theme.accent[dice.Between(1, 2)]);
    }
    return image;
}

// A slab that is engraved with a ring, a lozenge or a sun, by its seed.
Image Medallion(const Order& order) {
    const Ramp& stone = order.theme.floor;
    const auto isCut = [&](int x, int y) {
        const float dx = std::abs(float(x) - float(order.width - 2) / 2),
                    dy = std::abs(float(y) - float(order.height - 2) / 2);
        const int round = int(std::lround(std::hypot(dx, dy))), diamond = int(dx + dy);
        switch (order.seed / 2 % 3) {
            case 0: return round == 11 || diamond == 6 || diamond == 0;
            case 1: return diamond == 12 || (std::max(dx, dy) == 3) || (diamond == 22 && std::max(dx, dy) < 13);
            default: return round == 5 || (round > 7 && round < 13 && (dx == dy || dx == 0 || dy == 0));
        }
    };
    const Image slab = Slab(order.width, order.height, stone, Plain, order.seed);
    return Picture(order.width, order.height, [&](int x, int y) {
        return isCut(x, y) ? stone[Joint] : isCut(x, y - 1) ? stone[Lit] : slab.Get(x, y);
    });
}

// Its middle and edge tiles can be repeated.
Image Rug(const Order& order) {
    const Ramp &cloth = *FindRamp("ruby"), &thread = *FindRamp("gold");
    return Picture(order.width, order.height, [&](int x, int y) {
        const int depth = std::min({x, y, order.width - 1 - x, order.height - 1 - y});
        const int lozenge = std::abs(x % tileSize - 8) + std::abs(y % tileSize - 8);
        if (depth < 2) return depth == 1 ? ink.WithAlpha(90) : clear;
        if (depth == 4 || depth == 10 || (depth == 7 && (x + y) % 4 < 2)) return thread[1];
        if (depth < 11) return cloth[0];
        return Mix(cloth[0], cloth[1], lozenge == 6 || lozenge < 2 ? 0.8f : 0.5f);
    });
}

Image Grass(const Order& order) {
    Image image(order.width, order.height);
    Dice dice(order.seed);
    const Ramp& green = order.theme.accent;
    for (int tuft = 0; tuft < order.width * order.height / 110; ++tuft) {
        const int x = dice.Between(3, order.width - 4), y = dice.Between(0, order.height / 8 - 1) * 8 + 7;
        image.FillBox({x - 2, y, 5, 1}, green[1]);
        for (int blade = -1; blade <= 1; ++blade)
            image.DrawLine(x + blade, y - 1, x + 2 * blade, y - dice.Between(2, 4), green[blade < 1 ? 2 : 1]);
    }
    return image;
}

Image OpenLava(const Order& order) {
    const Image tile = order.theme.Lava(order.seed);
    return Picture(order.width, order.height, [&](int x, int y) { return tile.Get(x % tileSize, y % tileSize); });
}

Image Bubbles(const Order& order) {
    Image image = OpenLava(order);
    Dice dice(order.seed);
    for (const float radius : {3.0f, 1.6f}) {
        const Point at{float(radius > 2 ? dice.Between(5, 6) : 12), float(dice.Between(4, 11))};
        image.FillEllipse({at.x, at.y + 1}, radius + 1, radius, order.theme.lava[1]);
        image.FillEllipse(at, radius, radius * 0.8f, order.theme.lava[3]);
        image.Set(int(at.x) - 1, int(at.y) - 1, order.theme.lava[4]);
    }
    return image;
}

// Plates of cooled rock, afloat.
Image Crust(const Order& order) {
    const Image melt = OpenLava(order);
    const auto thickness = [&](int x, int y) {
        const float out = std::hypot(2 * float(x) / float(order.width) - 1, 2 * float(y) / float(order.height) - 1);
        return 0.45f + 0.5f * Noise(float(x) / 6, float(y) / 4, order.seed) - out;
    };
    return Picture(order.width, order.height, [&](int x, int y) {
        const Ramp &lava = order.theme.lava, &rock = order.theme.rock;
        if (thickness(x, y) < 0.05f) return thickness(x, y) > -0.04f ? lava[3] : melt.Get(x, y);
        const float seam = std::abs(Noise(float(x) / 8, float(y) / 6, order.seed + 1) - 0.5f);
        if (seam < 0.035f) return lava[2];
        if (seam < 0.08f || thickness(x, y + 2) < 0.05f) return lava[0];
        return rock[thickness(x, y - 1) < 0.05f ? Plain : Dark];
    });
}

const Ramp& IceOf(const Order& order) { return order.theme.ice; }

// Feathers of hoarfrost that grow out from a few seeds, thick at the middle and fraying at the edge.
Image Frost(const Order& order) {
    const Ramp& ice = IceOf(order);
    Image image(order.width, order.height);
    const float cx = float(order.width) / 2, cy = float(order.height) / 2;
    for (int y = 0; y < order.height; ++y) {
        for (int x = 0; x < order.width; ++x) {
            const float out = std::hypot((float(x) - cx) / cx, (float(y) - cy) / cy);
            const float grow = Noise(float(x) / 3, float(y) / 3, order.seed) + 0.55f - out;
            if (grow < 0.35f) continue;
            const bool vein = std::abs(Noise(float(x) / 5, float(y) / 5, order.seed + 1) - 0.5f) < 0.05f;
            image.Set(x, y, vein ? ice[4].WithAlpha(200) : grow > 0.6f ? ice[3].WithAlpha(140) : ice[3].WithAlpha(80));
        }
    }
    return image;
}

// A bank of snow: its crest in the upper row, its front spilling onto the row below.
Image Drift(const Order& order) {
    const Ramp& ice = IceOf(order);
    return Picture(order.width, order.height, [&](int x, int y) {
        const float crest = float(order.height) * 0.45f - 6 * Noise(float(x) / 6, 0.5f, order.seed) -
                            3 * std::sin(float(x) * 3.14159f / float(order.width));
        const float foot = float(order.height) - 3 - 3 * Noise(float(x) / 4, 2.5f, order.seed + 1);
        const float edge = std::min({float(x) + 1, float(order.width - x)}) * 1.2f;
        const float top = std::max(crest, float(order.height) * 0.5f - edge * 2);
        if (float(y) < top || float(y) > foot || edge < 1)
            return float(y) > foot && float(y) < foot + 2 ? ink.WithAlpha(60) : clear;
        if (float(y) < top + 1.5f) return ice[4];
        const float shade = (float(y) - top) / (foot - top);
        return shade > 0.85f ? ice[2] : shade > 0.5f ? ice[3] : Mix(ice[3], ice[4], 0.6f);
    });
}

// Snow banked against a wall to the west.
Image SideSnow(const Order& order) {
    const Ramp& ice = IceOf(order);
    return Picture(order.width, order.height, [&](int x, int y) {
        const float reach = 4 + 5 * Noise(0.5f, float(y) / 5, order.seed);
        if (float(x) > reach) return float(x) < reach + 1.5f ? ink.WithAlpha(50) : clear;
        return float(x) > reach - 1.5f ? ice[3] : x < 2 ? ice[2] : ice[4];
    });
}

// Spikes of ice that climb from the floor up the foot of the wall.
Image FootIcicles(const Order& order) {
    const Ramp& ice = IceOf(order);
    Image image(order.width, order.height);
    Dice dice(order.seed);
    const int ground = order.height - tileSize + 5;
    for (int spike = 0; spike < 4; ++spike) {
        const float x = float(dice.Between(2, order.width - 3)), half = float(dice.Between(1, 2)) + 0.5f;
        const float tip = float(ground - dice.Between(6, 14));
        image.FillPolygon({{x - half, float(ground)}, {x + half, float(ground)}, {x, tip}}, ice[3]);
        image.FillPolygon({{x - half, float(ground)}, {x - 0.5f, float(ground)}, {x, tip}}, ice[4]);
    }
    image.FillEllipse({float(order.width) / 2, float(ground) + 1}, float(order.width) / 2 - 1, 2.5f,
                      ice[3].WithAlpha(200));
    image.FillBox({2, ground + 3, order.width - 4, 1}, ink.WithAlpha(60));
    return image;
}

// Icicles that hang from a coping's front edge, which lies in the upper row, down over the wall below.
Image HangingIcicles(const Order& order) {
    const Ramp& ice = IceOf(order);
    Image image(order.width, order.height);
    Dice dice(order.seed);
    const float edge = order.height > tileSize ? float(tileSize) - 5 : 2;
    image.FillBox({0, int(edge) - 1, order.width, 2}, ice[4]);
    for (int x = 1; x < order.width - 1; x += dice.Between(2, 4)) {
        const float length = float(dice.Between(3, order.height > tileSize ? 17 : 9));
        image.FillPolygon({{float(x) - 1, edge}, {float(x) + 1.5f, edge}, {float(x), edge + length}}, ice[3]);
        image.DrawLine(x, int(edge), x, int(edge + length * 0.6f), ice[4]);
    }
    return image;
}

// Wall faces, a middle and a lowest row, with snow that clings to their eastern end and heaps at the foot.
Image SnowyWall(const Order& order) {
    const Ramp& ice = IceOf(order);
    Image image(order.width, order.height);
    for (int row = 0; row * tileSize < order.height; ++row)
        image.Draw(
            order.theme.Wall(order.seed + row, row == order.height / tileSize - 1 ? WallRow::Lower : WallRow::Middle),
            0, row * tileSize);
    return Picture(order.width, order.height, [&](int x, int y) {
        const float heap = float(y) / float(order.height);
        const float reach = 3 + 7 * heap * heap + 2 * Noise(0.5f, float(y) / 4, order.seed);
        const float from = float(order.width) - reach;
        if (float(x) < from - 1) return image.Get(x, y);
        if (float(x) < from) return Shaded(image.Get(x, y), 0.4f);
        return float(x) < from + 1.5f ? ice[4] : ice[3 + (Noise(float(x) / 2, float(y) / 2, order.seed) > 0.6f)];
    });
}

// A flagstone under a clear glaze of ice.
Image Glaze(const Order& order) {
    const Ramp& ice = IceOf(order);
    const Image floor = order.theme.Floor(order.seed);
    return Picture(order.width, order.height, [&](int x, int y) {
        const bool streak = (x + y + order.seed) % 9 == 0 && Noise(float(x) / 3, float(y) / 3, order.seed) > 0.45f;
        return streak ? Mix(floor.Get(x, y), ice[4], 0.6f) : Mix(floor.Get(x, y), ice[2], 0.22f);
    });
}

// -- The quarry garden: vines over the caps, grass in the corners, flowers, bare earth and moss

const Ramp& Leaves(const Order& order) { return order.theme.accent; }

// A leaf of two or three pixels, lit on its upper left.
void Leaf(Image& image, int x, int y, const Ramp& green, int tone) {
    image.FillBox({x, y + 1, 3, 1}, green[std::max(tone - 1, 0)]);
    image.FillBox({x, y, 2, 1}, green[tone]);
    image.Set(x, y - 1, green[std::min(tone + 1, 4)].WithAlpha(200));
}

// How far down the band of vines along a coping reaches at that column; the pattern repeats with the tile, so that
// runs of vine join. Towards a free end (`taper` of -1 for the west, 1 for the east) it thins away.
float VineReach(int x, int width, int taper) {
    const float along = taper == 0 ? 1 : taper < 0 ? float(x) / float(width) : float(width - 1 - x) / float(width);
    const float sway = Noise(float(x) / 3, 0.5f, 91, tileSize / 3, 0);
    return (4 + 5 * sway) * std::min(1.0f, along * 1.6f);
}

// Vines draped over the front of a coping, whose edge lies at the tile's foot.
Image VineBand(const Order& order, int taper) {
    const Ramp& green = Leaves(order);
    Image image(order.width, order.height);
    const int edge = order.height - 1;
    for (int x = 0; x < order.width; ++x) {
        const float reach = VineReach(x, order.width, taper);
        for (int y = edge - int(reach); y <= edge; ++y) {
            const float leafy = Noise(float(x) / 2, float(y) / 2, order.seed, tileSize / 2, 0);
            if (leafy < 0.3f) continue;
            image.Set(x, y, green[leafy > 0.7f ? 3 : leafy > 0.5f ? 2 : 1]);
        }
        if (reach > 1) image.Set(x, edge - int(reach) - 1, green[0].WithAlpha(160));
    }
    Dice dice(order.seed);
    for (int leaf = 0; leaf < order.width / 5; ++leaf)
        Leaf(image, dice.Between(0, order.width - 3), edge - dice.Between(1, 6), green, dice.Between(2, 4));
    return image;
}

Image CapVine(const Order& order) { return VineBand(order, 0); }
Image CapVineWestEnd(const Order& order) { return VineBand(order, -1); }
Image CapVineEastEnd(const Order& order) { return VineBand(order, 1); }

// A tuft that ends a run of vine, leaning to the east.
Image VineEnd(const Order& order) {
    Image image(order.width, order.height);
    const Ramp& green = Leaves(order);
    image.DrawLine(1, order.height - 2, 9, order.height - 7, green[1]);
    Leaf(image, 3, order.height - 5, green, 2);
    Leaf(image, 7, order.height - 8, green, 3);
    Leaf(image, 9, order.height - 5, green, 2);
    return image;
}

// Strands that hang from the tile's top down the wall's face, with leaves along them; a tip ends sooner.
Image HangingStrands(const Order& order, bool tip) {
    Image image(order.width, order.height);
    const Ramp& green = Leaves(order);
    Dice dice(order.seed);
    for (int strand = 0; strand < (tip ? 2 : 3); ++strand) {
        int x = dice.Between(2, order.width - 4);
        const int length = tip ? dice.Between(4, 8) : dice.Between(9, order.height - 1);
        for (int y = 0; y < length; ++y) {
            if (y % 4 == 3) x = std::clamp(x + dice.Between(-1, 1), 1, order.width - 3);
            image.Set(x, y, green[1]);
            image.Set(x + 1, y, ink.WithAlpha(60));
            if (y % 3 == 1) Leaf(image, x + ((y / 3) % 2 == 0 ? -2 : 1), y, green, dice.Between(2, 3));
        }
        Leaf(image, x - 1, length, green, 3);
    }
    return image;
}

Image HangingVine(const Order& order) { return HangingStrands(order, false); }
Image VineTip(const Order& order) { return HangingStrands(order, true); }

// Blades of grass that spring from the foot of a tile, the thickest at the west.
void GrassTufts(Image& image, const Ramp& green, int seed, int ground) {
    Dice dice(seed);
    for (int x = 0; x < image.Width(); x += dice.Between(1, 2)) {
        const int height = std::max(1, dice.Between(2, 7) - x / 3);
        image.DrawLine(x, ground, x + dice.Between(-1, 1), ground - height, green[dice.Between(1, 3)]);
    }
}

// The foot of a wall face where grass has crept up it.
Image GrassyWallFoot(const Order& order) {
    Image image = order.theme.Wall(order.seed, WallRow::Lower);
    GrassTufts(image, Leaves(order), order.seed, order.height - 1);
    return image;
}

// The grass alone, on the wall's doodad layer.
Image CornerGrass(const Order& order) {
    Image image(order.width, order.height);
    GrassTufts(image, Leaves(order), order.seed + 1, order.height - 1);
    return image;
}

// A flagstone at a wall's corner whose top edge the grass has grown over.
Image GrassEdgedFloor(const Order& order) {
    Image image = order.theme.Floor(order.seed, MapOrdinalDirections::NorthWest);
    const Ramp& green = Leaves(order);
    for (int x = 0; x < order.width; ++x) {
        const int reach = std::max(0, 4 - x / 3) + int(Noise(float(x) / 2, 0.5f, order.seed) * 2);
        for (int y = 0; y < reach; ++y) image.Set(x, y, green[y == reach - 1 ? 1 : 2 + (x + y) % 2]);
    }
    return image;
}

// A tiny flower in one of five colours, by its seed.
Image MiniFlower(const Order& order) {
    Image image(order.width, order.height);
    const Ramp& green = Leaves(order);
    static const char* const petals[] = {"ruby", "gold", "water", "chaos", "bone"};
    const Ramp& petal = *FindRamp(petals[order.seed % 5]);
    const int cx = 7, cy = 8;
    image.DrawLine(cx, cy + 1, cx - 1, cy + 5, green[1]);
    Leaf(image, cx - 3, cy + 4, green, 2);
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) image.Set(cx + dx, cy + dy, petal[3]);
    image.Set(cx - 1, cy - 1, petal[4]);
    image.Set(cx, cy, (*FindRamp("gold"))[3]);
    return image;
}

// Bare, trodden earth, with pebbles and a root in it.
Image BareEarth(const Order& order) {
    Image image = Picture(order.width, order.height, [&](int x, int y) {
        const Ramp& dirt = order.theme.path;
        const float grit = Noise(float(x) / 2, float(y) / 2, order.seed, order.width / 2, order.height / 2);
        const float rut = Noise(float(x) / 6, float(y) / 5, order.seed + 3, order.width / 6, order.height / 5);
        return dirt[rut < 0.3f ? Dark : grit > 0.72f ? Fair : grit < 0.28f ? Dull : Plain];
    });
    Dice dice(order.seed);
    for (int pebble = 0; pebble < order.width * order.height / 90; ++pebble)
        Pebble(image, dice.Between(2, order.width - 5), dice.Between(2, order.height - 3), dice.Between(2, 3),
               order.theme.floor);
    return image;
}

// Bare earth with a ragged edge, lying over the paving. Its edge keeps clear of the cells left bare, as if the patch
// had been trodden there in that shape.
Image DirtPatch(const Order& order) {
    constexpr float recession = 10;  // pixels from a bare cell over which the edge draws back
    const Image earth = BareEarth(order);
    return Picture(order.width, order.height, [&](int x, int y) {
        const float out =
            std::hypot(2 * (float(x) + 0.5f) / float(order.width) - 1, 2 * (float(y) + 0.5f) / float(order.height) - 1);
        const float shy = std::max(0.0f, 1 - order.FromBare(x, y) / recession);
        const float edge = 0.55f + 0.35f * Noise(float(x) / 4, float(y) / 4, order.seed + 7) - out - shy;
        if (edge < 0) return edge > -0.06f ? order.theme.path[Joint].WithAlpha(120) : clear;
        return earth.Get(x, y);
    });
}

// Moss in the joints of the flags, and a clump or two.
Image JointMoss(const Order& order) {
    Image image(order.width, order.height);
    const Ramp& green = Leaves(order);
    for (int y = 0; y < order.height; ++y) {
        for (int x = 0; x < order.width; ++x) {
            const float moss = Noise(float(x) / 3, float(y) / 3, order.seed);
            const bool joint = y % 8 == 7 || (x + (y / 8) * 5) % 11 == 0;
            if ((joint && moss > 0.45f) || moss > 0.82f) image.Set(x, y, green[moss > 0.7f ? 2 : 1].WithAlpha(220));
        }
    }
    return image;
}

// Upside down, for what grows up from the cap of a southern wall rather than hanging from a northern one.
Image Upended(const Image& image) {
    return Picture(image.Width(), image.Height(), [&](int x, int y) { return image.Get(x, image.Height() - 1 - y); });
}

Image CapVineSouth(const Order& order) { return Upended(VineBand(order, 0)); }
Image CapVineSouthWestEnd(const Order& order) { return Upended(VineBand(order, -1)); }
Image CapVineSouthEastEnd(const Order& order) { return Upended(VineBand(order, 1)); }
Image RisingVine(const Order& order) { return Upended(HangingStrands(order, false)); }

// Moss: a low, dense fringe along a coping, and short beards that hang from it.
Image CapMoss(const Order& order, int taper) {
    const Ramp& green = Leaves(order);
    Image image(order.width, order.height);
    const int edge = order.height - 1;
    for (int x = 0; x < order.width; ++x) {
        const int reach = int(VineReach(x, order.width, taper) * 0.6f) + 1;
        for (int y = edge - reach; y <= edge; ++y) {
            const float tuft = Noise(float(x), float(y), order.seed, tileSize, 0);
            image.Set(x, y, green[y == edge - reach ? 2 : tuft > 0.6f ? 1 : 0]);
        }
    }
    return image;
}
Image Moss(const Order& order) { return CapMoss(order, 0); }
Image MossWestEnd(const Order& order) { return CapMoss(order, -1); }
Image MossEastEnd(const Order& order) { return CapMoss(order, 1); }

Image MossBeard(const Order& order) {
    const Ramp& green = Leaves(order);
    Image image(order.width, order.height);
    Dice dice(order.seed);
    for (int x = 1; x < order.width - 1; ++x) {
        const int length = std::max(0, dice.Between(-2, 7) - std::abs(x - order.width / 2) / 3);
        for (int y = 0; y < length; ++y) image.Set(x, y, green[y == length - 1 ? 2 : (x + y) % 3 == 0 ? 1 : 0]);
    }
    return image;
}

// A vine that runs down the cap of a wall to the west, at the cap's eastern edge (`column` 0) or spilling over the
// cell beside it (`column` 1), its top end, its middle or its foot by `part`: -1, 0 or 1.
Image SideVine(const Order& order, int column, int part) {
    const Ramp& green = Leaves(order);
    Image image(order.width, order.height);
    for (int y = 0; y < order.height; ++y) {
        const float along = part < 0   ? float(y) / float(order.height)
                            : part > 0 ? float(order.height - y) / float(order.height)
                                       : 1;
        const float sway = Noise(0.5f, float(y) / 3, 93, 0, tileSize / 3);
        const int reach = int((3 + 4 * sway) * std::min(1.0f, along * 1.6f));
        for (int i = 0; i < reach; ++i) {
            const int x = column == 0 ? order.width - 1 - i : i;
            const float leafy = Noise(float(x) / 2, float(y) / 2, order.seed, 0, tileSize / 2);
            if (leafy > 0.3f) image.Set(x, y, green[leafy > 0.7f ? 3 : leafy > 0.5f ? 2 : 1]);
        }
    }
    Dice dice(order.seed);
    for (int leaf = 0; leaf < 3; ++leaf)
        Leaf(image, column == 0 ? order.width - dice.Between(3, 6) : dice.Between(0, 3), dice.Between(2, 13), green,
             dice.Between(2, 4));
    return image;
}
template <int column, int part>
Image SideVinePart(const Order& order) {
    return SideVine(order, column, part);
}

// The recess of an arch cut into the face, with its ring of stones and a sill.
Image WallArchway(const Order& order) {
    const Ramp& stone = order.theme.cap;
    const Ramp& green = Leaves(order);
    const float cx = float(order.width) / 2, spring = float(order.height) * 0.45f, radius = float(order.width) / 2 - 6;
    return Picture(order.width, order.height, [&](int x, int y) {
        const float dx = float(x) + 0.5f - cx, dy = std::max(0.0f, spring - float(y) - 0.5f);
        const float out = std::hypot(dx, dy);
        const bool inside = out < radius && y < order.height - 5;
        if (inside) return Mix(order.theme.rock[Joint], black, 0.3f + 0.4f * float(y) / float(order.height));
        if (out < radius + 4 && y < order.height - 5) {
            const bool joint = int(std::atan2(dy, dx) * 7) != int(std::atan2(dy, dx + 0.8f) * 7);
            if (Noise(float(x) / 2, float(y) / 2, order.seed) > 0.78f) return green[2];
            return joint ? stone[Joint] : stone[out < radius + 1 ? Fair : Plain];
        }
        if (y >= order.height - 5 && std::abs(dx) < radius + 5) return stone[y == order.height - 5 ? Lit : Dull];
        return clear;
    });
}

// A dark plate set into the floor, with a coil of copper wound round a brass stud that the charge makes glow.
Image CoilPlate(const Order& order) {
    const Ramp &copper = order.theme.trim, &brass = order.theme.cap, &plate = order.theme.rock;
    const Ramp& light = order.theme.charge.Size() > 0 ? order.theme.charge : order.theme.accent;
    const Image slab = Slab(order.width, order.height, order.theme.floor, Dull, order.seed);
    const float cx = float(order.width - 1) / 2, cy = float(order.height - 1) / 2;
    const float turns = 2.5f + float(order.seed % 3) * 0.5f, outer = std::min(cx, cy) - 3;
    return Picture(order.width, order.height, [&](int x, int y) {
        const float dx = float(x) - cx, dy = float(y) - cy, out = std::hypot(dx, dy);
        if (out > outer + 2) return slab.Get(x, y);
        if (out > outer) return out > outer + 1 ? plate[Joint] : brass[Fair];
        if (out < 2.5f) return out < 1.2f ? light[4] : light[3];
        if (out < 3.5f) return light[2];
        // A spiral: the distance along the arm of the wire at this angle.
        const float angle = std::atan2(dy, dx) / (2 * 3.14159265f) + 0.5f;
        const float arm = (out - 3.5f) / (outer - 3.5f) * turns - angle;
        const float onWire = arm - std::floor(arm);
        if (onWire < 0.35f) return onWire < 0.12f ? copper[Lit] : copper[Fair];
        if (onWire < 0.5f) return copper[Dark];
        return plate[Dark];
    });
}

// A grate of weathered bronze over the drop below, framed on its four sides. Any of its inner rows or columns may be
// laid again and again, so a strip of it can be as long as a hallway needs.
Image Grating(const Order& order) {
    const Ramp& bronze = *FindRamp("air");
    const Ramp& below = order.theme.cloud.Size() > 0 ? order.theme.cloud : order.theme.rock;
    const int right = order.width - 1, bottom = order.height - 1;
    return Picture(order.width, order.height, [&](int x, int y) {
        const int edge = std::min({x, y, right - x, bottom - y});
        if (edge < 1) return Shaded(bronze[0], 0.4f);
        if (edge < 4) return edge == 1 ? bronze[2] : bronze[1];
        // Bars run both ways at the same pitch as a tile, so each inner cell joins its neighbours.
        const int across = x % 8, down = y % 8;
        if (across < 2 || down < 2) return across == 0 || down == 0 ? bronze[2] : bronze[1];
        return Mix(below[0], below[1], float(y % tileSize) / tileSize);
    });
}

// A trap door of planks bound with iron, its ring in the middle.
Image TrapDoor(const Order& order) {
    const Ramp &wood = *FindRamp("wood"), &iron = *FindRamp("steel");
    const int right = order.width - 1, bottom = order.height - 1;
    const float cx = float(order.width) / 2, cy = float(order.height) / 2;
    return Picture(order.width, order.height, [&](int x, int y) {
        const int edge = std::min({x, y, right - x, bottom - y});
        if (edge < 1) return Shaded(wood[0], 0.5f);
        if (edge < 3) return iron[edge == 1 ? 1 : 2];
        const float ring = std::hypot(float(x) - cx, float(y) - cy);
        if (ring > 3 && ring < 5) return iron[ring < 4 ? 3 : 1];
        if (y == order.height / 4 || y == order.height * 3 / 4) return iron[1];
        const float grain = Noise(float(x) / 9, float(y), order.seed);
        return x % 10 == 0 ? wood[0] : grain > 0.65f ? wood[2] : wood[1];
    });
}

struct Painter {
    Image (*paint)(const Order&);
    int columns, rows;
    bool needsLava = false, needsIce = false;
};

}  // namespace

Image PaintPiece(const Theme& theme, const Node& piece, int seed, const KeepsClear& keepsClear, PieceCells& bare) {
    static const std::map<std::string, Painter> painters = {{"pilaster", {Pilaster, 1, 5}},
                                                            {"timber", {Timber, 1, 5}},
                                                            {"cornerShade", {CornerShade, 1, 3}},
                                                            {"quoins", {Quoins, 1, 3}},
                                                            {"flagstone", {Flagstone, 2, 2}},
                                                            {"medallion", {Medallion, 2, 2}},
                                                            {"wallStone", {WallStone, 2, 1}},
                                                            {"hangingIvy", {Ivy<WallRow::Top>, 2, 1}},
                                                            {"climbingIvy", {Ivy<WallRow::Lower>, 2, 1}},
                                                            {"rug", {Rug, 4, 5}},
                                                            {"grass", {Grass, 1, 1}},
                                                            {"bubbles", {Bubbles, 1, 1, true}},
                                                            {"crust", {Crust, 2, 2, true}},
                                                            {"frost", {Frost, 3, 3, false, true}},
                                                            {"drift", {Drift, 2, 2, false, true}},
                                                            {"sideSnow", {SideSnow, 1, 1, false, true}},
                                                            {"footIcicles", {FootIcicles, 1, 2, false, true}},
                                                            {"icicles", {HangingIcicles, 1, 2, false, true}},
                                                            {"snowyWall", {SnowyWall, 1, 2, false, true}},
                                                            {"glaze", {Glaze, 1, 1, false, true}},
                                                            {"capVine", {CapVine, 1, 1}},
                                                            {"capVineWestEnd", {CapVineWestEnd, 1, 1}},
                                                            {"capVineEastEnd", {CapVineEastEnd, 1, 1}},
                                                            {"vineEnd", {VineEnd, 1, 1}},
                                                            {"hangingVine", {HangingVine, 1, 1}},
                                                            {"vineTip", {VineTip, 1, 1}},
                                                            {"grassyWallFoot", {GrassyWallFoot, 1, 1}},
                                                            {"cornerGrass", {CornerGrass, 1, 1}},
                                                            {"grassEdgedFloor", {GrassEdgedFloor, 1, 1}},
                                                            {"miniFlower", {MiniFlower, 1, 1}},
                                                            {"bareEarth", {BareEarth, 1, 1}},
                                                            {"dirtPatch", {DirtPatch, 3, 3}},
                                                            {"jointMoss", {JointMoss, 1, 1}},
                                                            {"capVineSouth", {CapVineSouth, 1, 1}},
                                                            {"capVineSouthWestEnd", {CapVineSouthWestEnd, 1, 1}},
                                                            {"capVineSouthEastEnd", {CapVineSouthEastEnd, 1, 1}},
                                                            {"risingVine", {RisingVine, 1, 1}},
                                                            {"moss", {Moss, 1, 1}},
                                                            {"mossWestEnd", {MossWestEnd, 1, 1}},
                                                            {"mossEastEnd", {MossEastEnd, 1, 1}},
                                                            {"mossBeard", {MossBeard, 1, 1}},
                                                            {"sideVineTop", {SideVinePart<0, -1>, 1, 1}},
                                                            {"sideVine", {SideVinePart<0, 0>, 1, 1}},
                                                            {"sideVineFoot", {SideVinePart<0, 1>, 1, 1}},
                                                            {"sideVineSpillTop", {SideVinePart<1, -1>, 1, 1}},
                                                            {"sideVineSpill", {SideVinePart<1, 0>, 1, 1}},
                                                            {"sideVineSpillFoot", {SideVinePart<1, 1>, 1, 1}},
                                                            {"wallArchway", {WallArchway, 3, 3}},
                                                            {"coilPlate", {CoilPlate, 2, 2}},
                                                            {"grating", {Grating, 5, 5}},
                                                            {"trapDoor", {TrapDoor, 3, 3}}};
    const Node &name = piece.Need("draw"), &size = piece["size"];
    const auto found = painters.find(name.String());
    if (found == painters.end()) name.Fail("there is no piece \"" + name.String() + "\"");
    const Painter& painter = found->second;
    if (painter.needsLava && theme.lava.Size() == 0) name.Fail("this piece needs the ramp \"lava\"");
    if (painter.needsIce && theme.ice.Size() == 0) name.Fail("this piece needs the ramp \"ice\"");
    const int columns = size ? size.At(0).Int() : painter.columns, rows = size ? size.At(1).Int() : painter.rows;
    if (columns < 1 || rows < 1) size.Fail("a piece is at least one tile large");
    bare.clear();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (keepsClear(column, row)) bare.emplace_back(column, row);
        }
    }
    return painter.paint({theme, columns * tileSize, rows * tileSize, seed, bare});
}

}  // namespace bake
