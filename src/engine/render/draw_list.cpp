#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using Shading = DrawList::Shading;

// Four floats, or four whole numbers, worked on at once.
using Lanes = float __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));

constexpr uint8_t Switch(bool on) { return on ? 255 : 0; }

std::array<uint8_t, 4> ToBytes(Color c) { return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)}; }

// To the nearest whole number from 0 to 65535, with 0 for NaN. Without a branch, as every corner's colour comes here.
// The clamped value fits a 32-bit whole number, whose cast is one instruction where the cast to 16 bits is several.
uint16_t ToShort(float value) {
    return static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, value) + 0.5f, 65535.0f)));
}

bool HasOutline(const Material& material) { return material.outlineColor.a > 0 || material.outlineColor2.a > 0; }

// Whether two materials give one brush, by the bytes of the switches and of every value from the palette on, which
// are all that SetBrush reads but the texture. Zeros of the two signs differ there, which only works the brush out
// again; a NaN is the same as itself, and gives the brush that it gave before.
// Whether two runs of bytes are the same, in pieces of 32 bytes, which the compiler compares in place: a longer one
// it hands to the library's memcmp.
template <size_t size>
bool SameBytes(const void* a, const void* b) {
    constexpr size_t piece = 32;
    if constexpr (size <= piece) {
        return std::memcmp(a, b, size) == 0;
    } else {
        return std::memcmp(a, b, piece) == 0 &&
               SameBytes<size - piece>(static_cast<const char*>(a) + piece, static_cast<const char*>(b) + piece);
    }
}

bool SameLook(const Material& a, const Material& b) {
    constexpr size_t switches = offsetof(Material, ringOnly) + sizeof(bool);
    constexpr size_t from = offsetof(Material, palette), to = offsetof(Material, fillPercentage) + sizeof(float);
    static_assert(to - from == sizeof(const Texture*) + 2 * sizeof(float) + 3 * sizeof(Color) + 3 * sizeof(float),
                  "a value between the palette and the fill that the brush may read");
    return SameBytes<switches>(&a, &b) && SameBytes<to - from>(&a.palette, &b.palette);
}

// Palette pixels are meaningless without a palette, so they get this one wherever the material names none.
const Texture* DefaultPalette() {
    static const Texture* palette = nullptr;
    if (!palette) palette = Texture::Find("Palettes/Actors");
    return palette;
}

// Whether an upright entry, whose edges' zeros are +0, gives the corners that these edges give. A zero of either sign
// adds nothing, but for -0 plus +0, which is +0: an untouched particle's upward edge has a zero of -0.
bool KeepsItsCornersUpright(Vec2 corner, Vec2 across, Vec2 up) {
    constexpr uint32_t negativeZero = 0x80000000u;
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    const uint32_t rise = bits(across.y), lean = bits(up.x);
    if ((rise | negativeZero) != negativeZero || (lean | negativeZero) != negativeZero) return false;
    if (rise == negativeZero && bits(corner.y) == negativeZero) return false;
    return lean != negativeZero || (bits(corner.x) != negativeZero && bits(corner.x + across.x) != negativeZero);
}

// KeepsItsCornersUpright, without a branch, so that a loop of it is worked out several quads at a time.
[[gnu::always_inline]] inline uint8_t StandsUpright(Vec2 corner, Vec2 across, Vec2 up) {
    constexpr uint32_t negativeZero = 0x80000000u;
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    const uint32_t rise = bits(across.y), lean = bits(up.x);
    const bool zeros = ((rise | lean) & ~negativeZero) == 0;
    const bool risesAlone = (rise == negativeZero) & (bits(corner.y) == negativeZero);
    const bool leansAlone = (lean == negativeZero) & ((bits(corner.x) == negativeZero) |
                                                      static_cast<int>(bits(corner.x + across.x) == negativeZero));
    return static_cast<uint8_t>(zeros & !risesAlone & !leansAlone);
}

// What an upright quad's entry starts with: its first corner and its size.
struct UprightHead {
    Vec2 corner, size;
};
static_assert(sizeof(UprightHead) + 2 * 4 * sizeof(uint16_t) == sizeof(DrawList::UprightEntry));

// Floored, without a branch, so that a loop of it is worked out several at a time: both answers are worked out and one
// chosen. What is too large for a whole number is not cast.
[[gnu::always_inline]] inline float FlooredAtOnce(float value) {
    constexpr float wholeFrom = 8388608.0f;
    const bool small = std::abs(value) < wholeFrom;
    const auto truncated = static_cast<float>(static_cast<int>(small ? value : 0.0f));
    const float down = truncated > value ? truncated - 1.0f : truncated;
    return small ? std::copysign(down, value) : value;
}

// What a quad's pose is moved by to bring the first corner of its area onto the surface's pixel grid, as Snap does,
// for a surface whose least corner is `viewLow` and which has `scale` pixels to a unit.
[[gnu::always_inline]] inline Vec2 SnapOf(Vec2 origin, Vec2 right, Vec2 up, const Rect& area, Vec2 viewLow,
                                          float scale) {
    const Vec2 low = area.Min();
    const Vec2 corner{origin.x + right.x * low.x + up.x * low.y, origin.y + right.y * low.x + up.y * low.y};
    const float x = (corner.x - viewLow.x) * scale, y = (corner.y - viewLow.y) * scale;
    return {viewLow.x + FlooredAtOnce(x + 0.5f) / scale - corner.x,
            viewLow.y + FlooredAtOnce(y + 0.5f) / scale - corner.y};
}

// FlooredAtOnce, lane by lane.
[[gnu::always_inline]] inline Lanes FlooredLanes(Lanes value) {
    const auto bits = [](Lanes lanes) { return std::bit_cast<IntLanes>(lanes); };
    const IntLanes sign = IntLanes{} + static_cast<int32_t>(0x80000000u);
    const Lanes magnitude = std::bit_cast<Lanes>(bits(value) & ~sign);
    const IntLanes small = magnitude < 8388608.0f;
    const Lanes truncated =
        __builtin_convertvector(__builtin_convertvector(std::bit_cast<Lanes>(bits(value) & small), IntLanes), Lanes);
    const IntLanes over = truncated > value;
    const Lanes down = std::bit_cast<Lanes>((bits(truncated - 1.0f) & over) | (bits(truncated) & ~over));
    const Lanes signedDown = std::bit_cast<Lanes>((bits(down) & ~sign) | (bits(value) & sign));
    return std::bit_cast<Lanes>((bits(signedDown) & small) | (bits(value) & ~small));
}

// Four rectangles, each in lanes of its own, turned into their left edges, bottom edges, widths and heights.
struct FourAreaLanes {
    Lanes lowX, lowY, width, height;
};
[[gnu::always_inline]] inline FourAreaLanes FourAreas(const std::array<Lanes, 4>& areas) {
    const Lanes low01 = __builtin_shufflevector(areas[0], areas[1], 0, 4, 1, 5);
    const Lanes low23 = __builtin_shufflevector(areas[2], areas[3], 0, 4, 1, 5);
    const Lanes size01 = __builtin_shufflevector(areas[0], areas[1], 2, 6, 3, 7);
    const Lanes size23 = __builtin_shufflevector(areas[2], areas[3], 2, 6, 3, 7);
    return {__builtin_shufflevector(low01, low23, 0, 1, 4, 5), __builtin_shufflevector(low01, low23, 2, 3, 6, 7),
            __builtin_shufflevector(size01, size23, 0, 1, 4, 5), __builtin_shufflevector(size01, size23, 2, 3, 6, 7)};
}

// An upright entry from its head, its texels and its tint.
[[gnu::always_inline]] inline void PutUpright(DrawList::EntryTexel* at, const UprightHead& head,
                                              const std::array<int16_t, 4>& texels,
                                              const std::array<uint16_t, 4>& tint) {
    char* const bytes = reinterpret_cast<char*>(at);
    std::memcpy(bytes, &head, sizeof(head));
    std::memcpy(bytes + sizeof(head), &texels, sizeof(texels));
    std::memcpy(bytes + sizeof(head) + sizeof(texels), &tint, sizeof(tint));
}

// Four quads' upright heads, from their first corners and edges, and whether they stand upright, as StandsUpright
// tells: -1 where they do.
[[gnu::always_inline]] inline void WriteHeads(Lanes cornerX, Lanes cornerY, Lanes acrossX, Lanes rise, Lanes lean,
                                              Lanes upwardY, UprightHead* heads, int32_t* upright) {
    const IntLanes negativeZero = IntLanes{} + static_cast<int32_t>(0x80000000u);
    const auto bits = [](Lanes lanes) { return std::bit_cast<IntLanes>(lanes); };
    const IntLanes zeros = ((bits(rise) | bits(lean)) & ~negativeZero) == 0;
    const IntLanes risesAlone = (bits(rise) == negativeZero) & (bits(cornerY) == negativeZero);
    const IntLanes leansAlone =
        (bits(lean) == negativeZero) & ((bits(cornerX) == negativeZero) | (bits(cornerX + acrossX) == negativeZero));
    const IntLanes stands = zeros & ~risesAlone & ~leansAlone;
    std::memcpy(upright, &stands, sizeof(stands));

    const Lanes xy01 = __builtin_shufflevector(cornerX, cornerY, 0, 4, 1, 5);
    const Lanes xy23 = __builtin_shufflevector(cornerX, cornerY, 2, 6, 3, 7);
    const Lanes wh01 = __builtin_shufflevector(acrossX, upwardY, 0, 4, 1, 5);
    const Lanes wh23 = __builtin_shufflevector(acrossX, upwardY, 2, 6, 3, 7);
    const Lanes four[4]{
        __builtin_shufflevector(xy01, wh01, 0, 1, 4, 5), __builtin_shufflevector(xy01, wh01, 2, 3, 6, 7),
        __builtin_shufflevector(xy23, wh23, 0, 1, 4, 5), __builtin_shufflevector(xy23, wh23, 2, 3, 6, 7)};
    std::memcpy(heads, four, sizeof(four));
}

// Four quads' poses, each in a lane of its own: the x and y of their origins and of their axes.
struct FourPoses {
    Lanes originX, originY, rightX, rightY, upX, upY;
};

// For four quads at once, each showing its sprite at its pose moved by SnapOf: the first corner and size of the
// upright entry, and whether it keeps its corners so, as -1. The sums are those of SnapOf, FlatPose::Apply and the
// edges, lane by lane, and the test that of StandsUpright.
[[gnu::always_inline]] inline void PlaceFour(const Sprite* const* sprites, const FourPoses& poses, Vec2 viewLow,
                                             float scale, UprightHead* heads, int32_t* upright) {
    const auto load = [](const void* from) {
        Lanes lanes;
        std::memcpy(&lanes, from, sizeof(lanes));
        return lanes;
    };
    const auto [lowX, lowY, width, height] = FourAreas({load(&sprites[0]->Bounds()), load(&sprites[1]->Bounds()),
                                                        load(&sprites[2]->Bounds()), load(&sprites[3]->Bounds())});
    const auto& [originX0, originY0, rightX, rightY, upX, upY] = poses;
    const auto snapped = [&](Lanes origin, Lanes right, Lanes up, float least) {
        const Lanes unsnapped = origin + right * lowX + up * lowY;
        const Lanes pixels = (unsnapped - least) * scale;
        return origin + (least + FlooredLanes(pixels + 0.5f) / scale - unsnapped);
    };
    const Lanes originX = snapped(originX0, rightX, upX, viewLow.x);
    const Lanes originY = snapped(originY0, rightY, upY, viewLow.y);
    const Lanes cornerX = originX + rightX * lowX + upX * lowY, cornerY = originY + rightY * lowX + upY * lowY;
    const Lanes acrossX = rightX * width, rise = rightY * width, lean = upX * height, upwardY = upY * height;

    WriteHeads(cornerX, cornerY, acrossX, rise, lean, upwardY, heads, upright);
}

// Four poses from their origins and axes as lists of vectors.
[[gnu::always_inline]] inline FourPoses PosesOf(const Vec2* origins, const Vec2* rights, const Vec2* ups) {
    const auto load = [](const void* from) {
        Lanes lanes;
        std::memcpy(&lanes, from, sizeof(lanes));
        return lanes;
    };
    // Two quads' vectors in each load; their x and their y apart.
    const auto xs = [](Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6); };
    const auto ys = [](Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 1, 3, 5, 7); };
    const Lanes o0 = load(origins), o1 = load(origins + 2);
    const Lanes r0 = load(rights), r1 = load(rights + 2), u0 = load(ups), u1 = load(ups + 2);
    return {xs(o0, o1), ys(o0, o1), xs(r0, r1), ys(r0, r1), xs(u0, u1), ys(u0, u1)};
}

// The same for four rectangles placed by one pose.
[[gnu::always_inline]] inline void PlaceFourRects(const FlatPose& pose, const Rect* areas, UprightHead* heads,
                                                  int32_t* upright) {
    std::array<Lanes, 4> four;
    std::memcpy(four.data(), areas, sizeof(four));
    const auto [lowX, lowY, width, height] = FourAreas(four);
    const Lanes cornerX = pose.origin.x + pose.right.x * lowX + pose.up.x * lowY;
    const Lanes cornerY = pose.origin.y + pose.right.y * lowX + pose.up.y * lowY;
    const Lanes acrossX = pose.right.x * width, rise = pose.right.y * width, lean = pose.up.x * height;
    const Lanes upwardY = pose.up.y * height;
    WriteHeads(cornerX, cornerY, acrossX, rise, lean, upwardY, heads, upright);
}

using Texels16 = std::array<int16_t, 4>;

// The texels' left, top, right and bottom in 16 bits, where all four are whole numbers that fit: -1 if they are, else
// 0. The four are worked out at once.
[[gnu::always_inline]] inline int32_t ToWholeTexels(const Rect& texels, Texels16& whole) {
    Lanes rect;
    std::memcpy(&rect, &texels, sizeof(rect));
    const Lanes corners =
        __builtin_shufflevector(rect, __builtin_shufflevector(rect, rect, 0, 1, 0, 1) + rect, 0, 1, 6, 7);
    const IntLanes fits = (corners >= -32768.0f) & (corners <= 32767.0f);
    const IntLanes truncated =
        __builtin_convertvector(std::bit_cast<Lanes>(std::bit_cast<IntLanes>(corners) & fits), IntLanes);
    const IntLanes exact = fits & (__builtin_convertvector(truncated, Lanes) == corners);
    whole = {static_cast<int16_t>(truncated[0]), static_cast<int16_t>(truncated[1]), static_cast<int16_t>(truncated[2]),
             static_cast<int16_t>(truncated[3])};
    return exact[0] & exact[1] & exact[2] & exact[3];
}

// A colour in the vertices' form, each channel as ToShort gives it, the four at once.
[[gnu::always_inline]] inline std::array<uint16_t, 4> ToFixed(Color color) {
    Lanes channels;
    std::memcpy(&channels, &color, sizeof(channels));
    const Lanes scaled = channels * DrawList::colorOne;
    // The greater of 0 and the value is 0 for NaN, as std::max gives.
    const Lanes positive = std::bit_cast<Lanes>(std::bit_cast<IntLanes>(scaled) & (0.0f < scaled)) + 0.5f;
    const IntLanes over = 65535.0f < positive;
    const Lanes clamped = std::bit_cast<Lanes>((std::bit_cast<IntLanes>(Lanes{} + 65535.0f) & over) |
                                               (std::bit_cast<IntLanes>(positive) & ~over));
    const IntLanes whole = __builtin_convertvector(clamped, IntLanes);
    return {static_cast<uint16_t>(whole[0]), static_cast<uint16_t>(whole[1]), static_cast<uint16_t>(whole[2]),
            static_cast<uint16_t>(whole[3])};
}

// A whole sprite's texels, which are its region's edges, put in `whole`; else null.
const Texels16* WholeTexelsOf(const Sprite& sprite, Texels16& whole) {
    if (!sprite.RegionIsWhole()) return nullptr;
    // Edges that are whole and below 32768 read the same as halves with a sign.
    whole = std::bit_cast<Texels16>(sprite.RegionEdges());
    return &whole;
}

// Writes quad `quad`'s entry at texel `end` of `entries`, upright in two texels where it stands so and has `whole`
// texels, else in three, marked so in its run's block; gives the texel after it. A loop of quads keeps the places in
// its own hands, as the compiler cannot tell that an entry written leaves the list's members as they were.
[[gnu::always_inline]] inline size_t PutEntry(DrawList::EntryTexel* entries, DrawList::Block* blocks, size_t quad,
                                              size_t end, Vec2 corner, Vec2 across, Vec2 up, const Rect& texels,
                                              const Texels16* whole, const std::array<uint16_t, 4>& tint) {
    DrawList::Block& block = blocks[quad / DrawList::blockQuads];
    const auto place = static_cast<uint32_t>(quad % DrawList::blockQuads);
    if (place == 0) block = {static_cast<uint32_t>(end), 0};
    if (whole && KeepsItsCornersUpright(corner, across, up)) {
        const DrawList::UprightEntry entry{corner, {across.x, up.y}, *whole, tint};
        std::memcpy(entries + end, &entry, sizeof(entry));
        return end + 2;
    }
    const DrawList::Entry entry{corner, across, up, texels.Min(), texels.Max(), tint};
    std::memcpy(entries + end, &entry, sizeof(entry));
    block.turned |= 1u << place;
    return end + 3;
}

}  // namespace

Rect Enclose(const Rect& a, const Rect& b) {
    return Rect::FromCorners({std::min(a.x, b.x), std::min(a.y, b.y)},
                             {std::max(a.Max().x, b.Max().x), std::max(a.Max().y, b.Max().y)});
}

Rect Intersection(const Rect& a, const Rect& b) {
    const Vec2 min(std::max(a.x, b.x), std::max(a.y, b.y));
    return {min.x, min.y, std::max(0.0f, std::min(a.Max().x, b.Max().x) - min.x),
            std::max(0.0f, std::min(a.Max().y, b.Max().y) - min.y)};
}

std::array<uint16_t, 4> DrawList::RegionEdges(const Rect& region) {
    return {ToShort(region.x), ToShort(region.y), ToShort(region.Max().x), ToShort(region.Max().y)};
}

bool DrawList::WholeTexels(const Rect& texels) {
    Texels16 whole;
    return ToWholeTexels(texels, whole) != 0;
}

Vec2 DrawList::Snap(Vec2 position) const {
    const Vec2 pixel = (position - view.Min()) * pixelsPerUnit;
    return view.Min() + Vec2(Floored(pixel.x + 0.5f), Floored(pixel.y + 0.5f)) / pixelsPerUnit;
}

std::pair<size_t, bool> DrawList::EntryOf(size_t quad) const {
    const Block& block = blocks[quad / blockQuads];
    const auto place = static_cast<uint32_t>(quad % blockQuads);
    const auto before = static_cast<size_t>(std::popcount(block.turned & ((1u << place) - 1)));
    return {block.first + 2 * place + before, (block.turned >> place & 1) != 0};
}

std::array<DrawList::Vertex, 4> DrawList::Corners(size_t quad) const {
    if (const uint32_t look = looks[quad]; look & looseLook) {
        const LooseQuad& loose = looseQuads[look & ~looseLook];
        std::array<Vertex, 4> corners;
        for (size_t i = 0; i < 4; ++i) corners[i] = {loose.corners[i][0], loose.corners[i][1], loose.colors[i]};
        return corners;
    }
    Entry entry;
    if (const auto [at, turned] = EntryOf(quad); turned) {
        std::memcpy(&entry, &entries[at], sizeof(Entry));
    } else {
        UprightEntry upright;
        std::memcpy(&upright, &entries[at], sizeof(UprightEntry));
        const auto& t = upright.texels;
        const auto texel = [&](size_t i) { return static_cast<float>(t[i]); };
        entry = {upright.corner,       {upright.size.x, 0},  {0, upright.size.y},
                 {texel(0), texel(1)}, {texel(2), texel(3)}, upright.color};
    }
    const Vec2 second = entry.corner + entry.across;
    return {{{entry.corner, {entry.low.x, entry.high.y}, entry.color},
             {second, entry.high, entry.color},
             {second + entry.up, {entry.high.x, entry.low.y}, entry.color},
             {entry.corner + entry.up, entry.low, entry.color}}};
}

std::vector<DrawList::Vertex> DrawList::Corners() const {
    std::vector<Vertex> corners;
    corners.reserve(quadCount * 4);
    for (size_t quad = 0; quad < quadCount; ++quad) {
        const auto four = Corners(quad);
        corners.insert(corners.end(), four.begin(), four.end());
    }
    return corners;
}

DrawList::Style DrawList::StyleOf(size_t quad) const {
    const uint32_t look = looks[quad];
    Style style = styles[look & looseLook ? looseQuads[look & ~looseLook].style : look];
    if (style.regionIsTexels) {
        const auto corners = Corners(quad);
        const Vec2 low = corners[3].texel, high = corners[1].texel;
        style.region = {ToShort(low.x), ToShort(low.y), ToShort(high.x), ToShort(high.y)};
        style.regionIsTexels = 0;
    }
    return style;
}

std::vector<DrawList::Style> DrawList::QuadStyles() const {
    std::vector<Style> quadStyles;
    quadStyles.reserve(quadCount);
    for (size_t quad = 0; quad < quadCount; ++quad) quadStyles.push_back(StyleOf(quad));
    return quadStyles;
}

void DrawList::AddSprite(const Sprite& sprite, const FlatPose& pose, Color color, const Material& material) {
    if (color.a <= 0) return;
    if (BrushFits(sprite.GetTexture(), sprite.HasPalettePixels(), material)) {
        // Copied, as that costs less than telling whether it is another.
        brushSource.region = sprite.Region();
        if (sprite.RegionEdges() != brush.style.region) {
            brush.style.region = sprite.RegionEdges();
            brushLook = noLook;
        }
        // The batch that the last quad went into takes this one too, unless the shading may change here.
        if (mayChangeShading) batchChosen = false;
    } else {
        SetBrush(sprite, material);
    }
    AddSpriteQuad(sprite, pose, color, material);
}

[[gnu::always_inline]] inline bool DrawList::BrushFits(const Texture& texture, bool usesPalette,
                                                       const Material& material) const {
    return brushSource.texture == &texture && brushSource.usesPalette == usesPalette &&
           SameLook(brushSource.material, material);
}

void DrawList::SpriteQuads::Reserve(size_t quads) {
    if (quads <= sprites.size()) return;
    sprites.resize(quads);
    origins.resize(quads), rights.resize(quads), ups.resize(quads);
    colors.resize(quads);
}

namespace {

// What AddSprites reads of the quads that it is given, in either of the forms that it takes.
struct PosedQuads {
    const DrawList::SpriteQuads& quads;

    size_t Count() const { return quads.count; }
    // Whether the quad is drawn at all.
    bool Shown(size_t i) const { return quads.colors[i].a > 0; }
    const Sprite& SpriteOf(size_t i) const { return *quads.sprites[i]; }
    FlatPose PoseOf(size_t i) const { return {quads.origins[i], quads.rights[i], quads.ups[i]}; }
    const Color* Colors() const { return quads.colors.data(); }
    [[gnu::always_inline]] void PlaceFour(size_t i, Vec2 viewLow, float scale, UprightHead* heads,
                                          int32_t* upright) const {
        ::PlaceFour(quads.sprites.data() + i,
                    PosesOf(quads.origins.data() + i, quads.rights.data() + i, quads.ups.data() + i), viewLow, scale,
                    heads, upright);
    }
};

struct UprightQuads {
    const DrawList::UprightSprites& quads;

    size_t Count() const { return quads.at.size(); }
    bool Shown(size_t) const { return true; }
    const Sprite& SpriteOf(size_t i) const { return *quads.sprites[quads.at[i]]; }
    FlatPose PoseOf(size_t i) const {
        const uint32_t at = quads.at[i];
        return DrawList::UprightSprites::PoseOf(quads.origins[at], quads.scales[at], quads.flips[at] != 0);
    }
    const Color* Colors() const { return quads.colors; }
    // The poses of PoseOf, lane by lane with its sums.
    [[gnu::always_inline]] void PlaceFour(size_t i, Vec2 viewLow, float scale, UprightHead* heads,
                                          int32_t* upright) const {
        const uint32_t* const at = quads.at.data() + i;
        const Sprite* const sprites[4]{quads.sprites[at[0]], quads.sprites[at[1]], quads.sprites[at[2]],
                                       quads.sprites[at[3]]};
        const Vec2 o0 = quads.origins[at[0]], o1 = quads.origins[at[1]], o2 = quads.origins[at[2]],
                   o3 = quads.origins[at[3]];
        const float* const scales = quads.scales;
        const Lanes breadth{scales[at[0]], scales[at[1]], scales[at[2]], scales[at[3]]};
        const uint8_t* const flips = quads.flips;
        const Lanes sign{flips[at[0]] ? -1.0f : 1.0f, flips[at[1]] ? -1.0f : 1.0f, flips[at[2]] ? -1.0f : 1.0f,
                         flips[at[3]] ? -1.0f : 1.0f};
        // A scale times 1 is itself, as PoseOf leaves an unmirrored one.
        const Lanes length = breadth * sign;
        const FourPoses poses{{o0.x, o1.x, o2.x, o3.x},
                              {o0.y, o1.y, o2.y, o3.y},
                              length * 1.0f,
                              length * 0.0f,
                              breadth * -0.0f,
                              breadth * 1.0f};
        ::PlaceFour(sprites, poses, viewLow, scale, heads, upright);
    }
};

}  // namespace

void DrawList::AddSprites(const SpriteQuads& quads, const Material& material) {
    AddSpritesOf(PosedQuads{quads}, material);
}

void DrawList::AddSprites(const UprightSprites& quads, const Material& material) {
    AddSpritesOf(UprightQuads{quads}, material);
}

template <class Quads>
void DrawList::AddSpritesOf(const Quads& quads, const Material& material) {
    const size_t count = quads.Count();
    if (HasOutline(material) || clip) {
        for (size_t i = 0; i < count; ++i) AddSprite(quads.SpriteOf(i), quads.PoseOf(i), quads.Colors()[i], material);
        return;
    }
    MakeRoom(count);
    if (corners.size() < count) corners.resize(count), tints.resize(count);
    // Where an upright quad's entry starts, its first corner and size, and whether it stands so. Only one system's
    // quads are added at a time.
    static std::vector<UprightHead> heads;
    static std::vector<int32_t> uprights;
    if (heads.size() < count) heads.resize(count), uprights.resize(count);
    std::array<uint16_t, 4>* const tint = tints.data();
    UprightHead* const head = heads.data();
    int32_t* const upright = uprights.data();

    // With one corner on the surface's pixel grid, the sprite's pixels all come out the same size. Four quads at a
    // time are placed, snapped and told upright, with the sums of FlatPose::Apply and Snap; the loop that writes the
    // entries then mostly copies them.
    const Vec2 viewLow = view.Min();
    const float scale = pixelsPerUnit;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) quads.PlaceFour(i, viewLow, scale, head + i, upright + i);
    for (; i < count; ++i) {
        const Rect& shown = quads.SpriteOf(i).Bounds();
        const FlatPose pose = quads.PoseOf(i);
        const FlatPose placed{pose.origin + SnapOf(pose.origin, pose.right, pose.up, shown, viewLow, scale), pose.right,
                              pose.up};
        const Vec2 first = placed.Apply(shown.Min());
        const Vec2 across = placed.right * shown.width, upward = placed.up * shown.height;
        head[i] = {first, {across.x, upward.y}};
        upright[i] = StandsUpright(first, across, upward) ? -1 : 0;
    }
    // As ToFixed, channel by channel: a colour is its four channels in a row, and so is a tint.
    static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(tint[0]) == 4 * sizeof(uint16_t));
    const float* const channel = &quads.Colors()[0].r;
    uint16_t* const fixed = tint[0].data();
    for (size_t i = 0; i < count * 4; ++i) fixed[i] = ToShort(channel[i] * colorOne);

    uint32_t* const look = looks.data();
    EntryTexel* const entry = entries.data();
    Block* const block = blocks.data();
    size_t quad = quadCount, end = entryEnd;
    const Sprite* last = nullptr;
    uint32_t added = 0;  // To the open batch.
    // The current sprite's region, and the style of its quads and its place, kept aside: as far as the compiler knows,
    // each entry written could change them, and it would read them again for each quad. A whole sprite's quads name
    // the brush's style for whole sprites; another's, a style of its region, `shown`, which is added only once needed.
    Vec2 regionLow, regionHigh;
    Texels16 spriteTexels;
    bool whole = false;
    Style shown{};
    uint32_t shownLook = noLook, wholeLook = noLook, spriteLook = noLook;
    for (size_t i = 0; i < count; ++i) {
        if (!quads.Shown(i)) continue;
        const Sprite& sprite = quads.SpriteOf(i);
        // Most quads show the sprite that the one before showed, and nearly all the others one of its page.
        if (&sprite != last) {
            if (!last || &sprite.GetTexture() != &last->GetTexture() ||
                sprite.HasPalettePixels() != last->HasPalettePixels()) {
                // A new batch starts where the quads so far end.
                if (added > 0) batches.back().quadCount += std::exchange(added, 0);
                quadCount = quad;
                SetBrush(sprite, material);
                ChooseBatch();
                shown = brush.style;
                shownLook = wholeLook = noLook;
            }
            whole = WholeTexelsOf(sprite, spriteTexels) != nullptr;
            if (whole) {
                if (wholeLook == noLook) wholeLook = WholeSpriteLook();
                spriteLook = wholeLook;
            } else {
                if (sprite.RegionEdges() != shown.region || shownLook == noLook) {
                    shown.region = sprite.RegionEdges();
                    shownLook = AddLook(shown);
                }
                spriteLook = shownLook;
            }
            last = &sprite;
            regionLow = sprite.Region().Min(), regionHigh = sprite.Region().Max();
        }
        Block& run = block[quad / blockQuads];
        const auto place = static_cast<uint32_t>(quad % blockQuads);
        if (place == 0) run = {static_cast<uint32_t>(end), 0};
        if (whole && upright[i]) {
            PutUpright(entry + end, head[i], spriteTexels, tint[i]);
            end += 2;
        } else {
            // The same sums as the upright's, which turned quads are too few to be worked out several at a time.
            const Rect& area = sprite.Bounds();
            const FlatPose pose = quads.PoseOf(i);
            const Vec2 snap = SnapOf(pose.origin, pose.right, pose.up, area, viewLow, scale);
            const FlatPose placed{pose.origin + snap, pose.right, pose.up};
            const Entry written{placed.Apply(area.Min()),
                                placed.right * area.width,
                                placed.up * area.height,
                                regionLow,
                                regionHigh,
                                tint[i]};
            std::memcpy(entry + end, &written, sizeof(written));
            run.turned |= 1u << place;
            end += 3;
        }
        look[quad++] = spriteLook;
        ++added;
    }
    if (added > 0) batches.back().quadCount += added;
    quadCount = quad;
    entryEnd = end;
    if (last) {
        // The brush takes the last sprite's region, and its style's place where that was added.
        brushLook = last->RegionEdges() == shown.region ? shownLook : noLook;
        brush.style.region = last->RegionEdges();
        brushSource.region = last->Region();
    }
}

// The steps of every quad are kept in the functions that call them: as calls, saving and restoring the registers
// around each cost as much as the sums.
[[gnu::always_inline]] void DrawList::AddSpriteQuad(const Sprite& sprite, const FlatPose& pose, Color color,
                                                    const Material& material) {
    // With one corner on the surface's pixel grid, the sprite's pixels all come out the same size.
    FlatPose snapped = pose;
    const Vec2 corner = pose.Apply(sprite.Bounds().Min());
    snapped.origin += Snap(corner) - corner;

    if (HasOutline(material)) {
        return AddRect(snapped, Grown(sprite.Bounds(), outlineMargin / sprite.PixelsPerUnit()),
                       Grown(sprite.Region(), outlineMargin), color);
    }
    if (clip) return AddRect(snapped, sprite.Bounds(), sprite.Region(), color);
    const size_t quad = OpenQuad();
    Texels16 spriteTexels;
    const Texels16* const whole = WholeTexelsOf(sprite, spriteTexels);
    looks[quad] = whole ? WholeSpriteLook() : BrushLook();
    const Rect& area = sprite.Bounds();
    entryEnd = PutEntry(entries.data(), blocks.data(), quad, entryEnd, snapped.Apply(area.Min()),
                        snapped.right * area.width, snapped.up * area.height, sprite.Region(), whole, ToFixed(color));
}

void DrawList::SetBrush(const Sprite& sprite, const Material& material) {
    SetBrush(sprite.GetTexture(), sprite.Region(), sprite.RegionEdges(), sprite.HasPalettePixels(), material);
}

void DrawList::SetBrush(const Texture& texture, const Material& material) {
    const Rect whole = Rect::FromCorners({}, texture.Size());
    SetBrush(texture, whole, RegionEdges(whole), material.palette != nullptr, material);
}

void DrawList::SetBrush(const Texture& texture, const Rect& region, const std::array<uint16_t, 4>& edges,
                        bool usesPalette, const Material& material) {
    brush = {&texture, nullptr, material.lit || material.masked ? Shading::Lit : Shading::Plain, {}};
    brushSource = {&texture, usesPalette, region, material};
    brushLook = noLook;
    wholeSpriteLook = noLook;
    batchChosen = false;

    Style& style = brush.style;
    style.lit = Switch(material.lit);
    style.additive = Switch(material.additive);
    style.masked = Switch(material.masked);
    style.fillTo = Switch(true);
    style.region = edges;

    if (usesPalette) {
        brush.shading = Shading::Recolored;
        brush.palette = material.palette ? material.palette : DefaultPalette();
        style.paletteRow = static_cast<uint8_t>(std::clamp(Math::ToInt(material.paletteIndex), 0, 255));
    }
    if (material.flashAmount > 0) {
        brush.shading = Shading::Recolored;
        style.flash = ToBytes(material.flashColor.WithAlpha(material.flashAmount));
    }
    if (HasOutline(material) || material.dissolveAmount > 0 || material.fillPercentage < 1 || material.fillInverted ||
        material.ringOnly) {
        brush.shading = Shading::Full;
        style.outline = ToBytes(material.outlineColor);
        style.outline2 = ToBytes(material.outlineColor2);
        style.dissolve = UnitToByte(material.dissolveAmount);
        style.ringOnly = Switch(material.ringOnly);
        (material.fillInverted ? style.fillFrom : style.fillTo) = UnitToByte(material.fillPercentage);
    }
}

void DrawList::AddQuad(const Quad& quad) {
    const size_t index = OpenQuad();
    LooseQuad& loose = looseQuads.emplace_back();
    for (size_t i = 0; i < 4; ++i) {
        loose.corners[i] = {quad[i].position, quad[i].texel};
        loose.colors[i] = ToFixed(quad[i].color);
    }
    loose.style = BrushLook();
    // Its entry is not read, but keeps the places of the entries after it.
    WriteQuad(index, {}, {}, {}, {}, true, {});
    looks[index] = static_cast<uint32_t>(looseQuads.size() - 1) | looseLook;
}

void DrawList::AddRect(const FlatPose& pose, const Rect& area, const Rect& texels, Color color) {
    if (!clip) return AddWholeRect(pose, area, texels, color);
    const Rect placed = pose.Apply(area);
    if (placed.width <= 0 || placed.height <= 0 || !placed.Overlaps(*clip)) return;
    if (std::abs(pose.right.y) > 1e-4f * std::abs(pose.right.x)) return AddWholeRect(pose, area, texels, color);

    const FlatPose inverse{
        {-pose.origin.x / pose.right.x, -pose.origin.y / pose.up.y}, {1 / pose.right.x, 0}, {0, 1 / pose.up.y}};
    const Rect part = Intersection(area, inverse.Apply(*clip));
    const Vec2 rate(texels.width / area.width, texels.height / area.height);
    const Vec2 topLeft = texels.Min() + Vec2(part.x - area.x, area.Max().y - part.Max().y) * rate;
    AddWholeRect(pose, part, Rect::FromCorners(topLeft, topLeft + part.Size() * rate), color);
}

void DrawList::AddRects(const FlatPose& pose, std::span<const Rect> areas, const Rect* texels, const Color* colors,
                        Color tint) {
    const size_t count = areas.size();
    if (clip) {
        for (size_t i = 0; i < count; ++i) AddRect(pose, areas[i], texels[i], colors[i] * tint);
        return;
    }
    if (count == 0) return;
    MakeRoom(count);
    if (!batchChosen) ChooseBatch();
    batches.back().quadCount += static_cast<uint32_t>(count);
    std::fill_n(looks.data() + quadCount, count, BrushLook());
    // What is worked out for each rectangle before it is written, each step several rectangles at a time: where an
    // upright one's entry starts and whether it stands so, its texels in whole numbers and whether they are, and its
    // colour in the vertices' form. A mesh's chunk of tiles comes in one run.
    static std::vector<UprightHead> heads;
    static std::vector<int32_t> uprights, wholes;
    static std::vector<Texels16> wholeTexels;
    static std::vector<std::array<uint16_t, 4>> fixedColors;
    if (heads.size() < count) {
        heads.resize(count), uprights.resize(count), wholes.resize(count);
        wholeTexels.resize(count), fixedColors.resize(count);
    }
    const Rect* const area = areas.data();
    UprightHead* const head = heads.data();
    int32_t* const upright = uprights.data();
    int32_t* const whole = wholes.data();
    Texels16* const texels16 = wholeTexels.data();
    std::array<uint16_t, 4>* const tints = fixedColors.data();
    size_t i = 0;
    for (; i + 4 <= count; i += 4) PlaceFourRects(pose, area + i, head + i, upright + i);
    for (; i < count; ++i) {
        const Vec2 first = pose.Apply(area[i].Min());
        const Vec2 across = pose.right * area[i].width, upward = pose.up * area[i].height;
        head[i] = {first, {across.x, upward.y}};
        upright[i] = StandsUpright(first, across, upward) ? -1 : 0;
    }
    for (i = 0; i < count; ++i) whole[i] = ToWholeTexels(texels[i], texels16[i]);
    for (i = 0; i < count; ++i) tints[i] = ToFixed(colors[i] * tint);

    EntryTexel* const entry = entries.data();
    Block* const block = blocks.data();
    size_t end = entryEnd;
    for (i = 0; i < count; ++i) {
        const size_t quad = quadCount + i;
        Block& run = block[quad / blockQuads];
        const auto place = static_cast<uint32_t>(quad % blockQuads);
        if (place == 0) run = {static_cast<uint32_t>(end), 0};
        if (whole[i] & upright[i]) {
            PutUpright(entry + end, head[i], texels16[i], tints[i]);
            end += 2;
        } else {
            const Entry written{pose.Apply(area[i].Min()), pose.right * area[i].width,
                                pose.up * area[i].height,  texels[i].Min(),
                                texels[i].Max(),           tints[i]};
            std::memcpy(entry + end, &written, sizeof(written));
            run.turned |= 1u << place;
            end += 3;
        }
    }
    entryEnd = end;
    quadCount += count;
}

[[gnu::always_inline]] void DrawList::AddWholeRect(const FlatPose& pose, const Rect& area, const Rect& texels,
                                                   Color color) {
    // Taken first, so that none of the sums has to be kept aside while it is made.
    const size_t quad = OpenQuad();
    looks[quad] = BrushLook();
    WriteQuad(quad, pose.Apply(area.Min()), pose.right * area.width, pose.up * area.height, texels, true,
              ToFixed(color));
}

void DrawList::Clear() {
    quadCount = 0;
    entryEnd = 0;
    styles.clear();
    looseQuads.clear();
    brushLook = noLook;
    wholeSpriteLook = noLook;
    batches.clear();
    batchChosen = false;
}

void DrawList::BeginSection(const Rect& sectionView, float sectionPixelsPerUnit) {
    view = sectionView;
    pixelsPerUnit = sectionPixelsPerUnit;
    sectionStart = static_cast<uint32_t>(batches.size());
    SetBrush(Texture::White(), Material::Unlit());
}

DrawList::Section DrawList::EndSection() const {
    return {sectionStart, static_cast<uint32_t>(batches.size()) - sectionStart};
}

void DrawList::ChooseBatch() {
    Batch* open = batches.size() > sectionStart ? &batches.back() : nullptr;
    const bool fits = open && open->texture == brush.texture &&
                      (!open->palette || !brush.palette || open->palette == brush.palette) &&
                      (!mayChangeShading || open->shading == brush.shading);
    if (fits) {
        open->shading = std::max(open->shading, brush.shading);
        if (brush.palette) open->palette = brush.palette;
    } else {
        batches.push_back({brush.texture, brush.palette, brush.shading, static_cast<uint32_t>(quadCount), 0});
    }
    batchChosen = true;
    mayChangeShading = false;
}

void DrawList::MakeRoom(size_t quads) {
    constexpr size_t firstCapacity = 1024;
    const size_t needed = quadCount + quads;
    if (needed <= looks.size()) return;
    looks.resize(std::max({needed, quadCount * 2, firstCapacity}));
    entries.resize(looks.size() * 3);
    blocks.resize(looks.size() / blockQuads + 1);
}

uint32_t DrawList::AddLook(const Style& style) {
    if (styles.empty() || !SameBytes<sizeof(Style)>(&styles.back(), &style)) styles.push_back(style);
    return static_cast<uint32_t>(styles.size() - 1);
}

[[gnu::always_inline]] uint32_t DrawList::BrushLook() {
    if (brushLook == noLook) brushLook = AddLook(brush.style);
    return brushLook;
}

uint32_t DrawList::WholeSpriteLook() {
    if (wholeSpriteLook == noLook) {
        Style style = brush.style;
        style.region = {};
        style.regionIsTexels = 1;
        wholeSpriteLook = AddLook(style);
    }
    return wholeSpriteLook;
}

[[gnu::always_inline]] size_t DrawList::OpenQuad() {
    if (!batchChosen) ChooseBatch();
    ++batches.back().quadCount;
    if (quadCount == looks.size()) MakeRoom(1);
    return quadCount++;
}

[[gnu::always_inline]] void DrawList::WriteQuad(size_t quad, Vec2 corner, Vec2 across, Vec2 up, const Rect& texels,
                                                bool wholeTexels, const std::array<uint16_t, 4>& tint) {
    Texels16 whole;
    const bool isWhole = wholeTexels && ToWholeTexels(texels, whole) != 0;
    entryEnd = PutEntry(entries.data(), blocks.data(), quad, entryEnd, corner, across, up, texels,
                        isWhole ? &whole : nullptr, tint);
}
