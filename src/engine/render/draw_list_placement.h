#pragma once

// The draw list's helpers for placing quads and writing their entries, for the draw list's own three files alone, hence
// the unnamed namespace, and the steps that every added quad takes. Most work on four quads at once, each in a lane of
// its own, with the sums of placing them one by one in the same order, so every corner is the float it would be. An
// upright quad takes the short entry only where that gives the same corners, to a zero's sign
// (docs/performance.md#drawing-the-frame). They stay inline, the hot ones always: the adding loops call nothing for a
// quad, as saving the registers around a call cost as much as its sums.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"

namespace {

// Four floats, or four whole numbers, worked on at once.
using Lanes = float __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));

// To the nearest whole number from 0 to 65535, with 0 for NaN. Without a branch, as every corner's colour comes here.
// The clamped value fits a 32-bit whole number, whose cast is one instruction where the cast to 16 bits is several.
inline uint16_t ToShort(float value) {
    return static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, value) + 0.5f, 65535.0f)));
}

// Whether an upright entry, whose edges' zeros are +0, gives the corners that these edges give. A zero of either sign
// adds nothing, but for -0 plus +0, which is +0: an untouched particle's upward edge has a zero of -0.
inline bool KeepsItsCornersUpright(Vec2 corner, Vec2 across, Vec2 up) {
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
    // Less 1 where the cast went up: plus -1 there and +0 elsewhere, which leaves a cast number, never -0, as it is.
    const IntLanes over = truncated > value;
    const Lanes down = truncated + std::bit_cast<Lanes>(bits(Lanes{} - 1.0f) & over);
    // The value's sign, which `down` has already unless it is +0, as from -0.
    const Lanes signedDown = std::bit_cast<Lanes>(bits(down) | (bits(value) & sign));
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

// What a sprite's quad covers: where `cut`, its bounds less the clear columns and rows round its pixels
// (Sprite::OpaqueBounds). The quad's first corner is snapped as the whole bounds' would be, so that it lies where it
// lay.
[[gnu::always_inline]] inline const Rect& DrawnBoundsOf(const Sprite& sprite, bool cut) {
    return cut ? sprite.OpaqueBounds() : sprite.Bounds();
}

// The texels that the quad of DrawnBoundsOf shows.
[[gnu::always_inline]] inline Rect DrawnRegionOf(const Sprite& sprite, bool cut) {
    if (!cut || sprite.OpaqueInset() == std::array<uint8_t, 4>{}) return sprite.Region();
    const auto [left, top, right, bottom] = sprite.OpaqueEdges();
    return Rect::FromCorners({float(left), float(top)}, {float(right), float(bottom)});
}

// For four quads at once, each showing its sprite at its pose moved by SnapOf: the first corner and size of the
// upright entry, and whether it keeps its corners so, as -1. The sums are those of SnapOf, FlatPose::Apply and the
// edges, lane by lane, and the test that of StandsUpright; where `cut`, the corner and the size are DrawnBoundsOf's.
[[gnu::always_inline]] inline void PlaceFour(const Sprite* const* sprites, const FourPoses& poses, Vec2 viewLow,
                                             float scale, UprightHead* heads, int32_t* upright, bool cut) {
    const auto load = [](const void* from) {
        Lanes lanes;
        std::memcpy(&lanes, from, sizeof(lanes));
        return lanes;
    };
    const FourAreaLanes areas = FourAreas({load(&sprites[0]->Bounds()), load(&sprites[1]->Bounds()),
                                           load(&sprites[2]->Bounds()), load(&sprites[3]->Bounds())});
    const FourAreaLanes drawn = cut ? FourAreas({load(&sprites[0]->OpaqueBounds()), load(&sprites[1]->OpaqueBounds()),
                                                 load(&sprites[2]->OpaqueBounds()), load(&sprites[3]->OpaqueBounds())})
                                    : areas;
    const auto& [lowX, lowY, width, height] = drawn;
    const auto& [originX0, originY0, rightX, rightY, upX, upY] = poses;
    // Reads the corner through `areas`, not its names above, which the older compiler of the include checker cannot
    // capture.
    const auto snapped = [&](Lanes origin, Lanes right, Lanes up, float least) {
        const Lanes unsnapped = origin + right * areas.lowX + up * areas.lowY;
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

// Four poses from a list of them, whose floats lie in a row: origin, right and up of each in turn.
[[gnu::always_inline]] inline FourPoses PosesOf(const FlatPose* poses) {
    static_assert(sizeof(FlatPose) == 6 * sizeof(float));
    Lanes in[6];
    std::memcpy(in, poses, sizeof(in));
    // The first and third quads' values begin two lanes of their own, the second and fourth's end them.
    const Lanes origins01 = __builtin_shufflevector(in[0], in[1], 0, 1, 6, 7);
    const Lanes origins23 = __builtin_shufflevector(in[3], in[4], 0, 1, 6, 7);
    const Lanes rights01 = __builtin_shufflevector(in[0], in[2], 2, 3, 4, 5);
    const Lanes rights23 = __builtin_shufflevector(in[3], in[5], 2, 3, 4, 5);
    const Lanes ups01 = __builtin_shufflevector(in[1], in[2], 0, 1, 6, 7);
    const Lanes ups23 = __builtin_shufflevector(in[4], in[5], 0, 1, 6, 7);
    const auto xs = [](Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6); };
    const auto ys = [](Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 1, 3, 5, 7); };
    return {xs(origins01, origins23), ys(origins01, origins23), xs(rights01, rights23),
            ys(rights01, rights23),   xs(ups01, ups23),         ys(ups01, ups23)};
}

// For four quads of one area, each at its pose moved so that the area's first corner lies on the surface's pixel grid
// (SnapOf): the first corner and size of the upright entry, and whether it keeps its corners so, as -1. The sums are
// those of SnapOf and FlatPose::Apply, lane by lane.
[[gnu::always_inline]] inline void PlaceFourSnapped(const FourPoses& poses, const Rect& area, Vec2 viewLow, float scale,
                                                    UprightHead* heads, int32_t* upright) {
    const auto& [originX0, originY0, rightX, rightY, upX, upY] = poses;
    const Vec2 low = area.Min();
    const auto snapped = [&](Lanes origin, Lanes right, Lanes up, float least) {
        const Lanes unsnapped = origin + right * low.x + up * low.y;
        const Lanes pixels = (unsnapped - least) * scale;
        return origin + (least + FlooredLanes(pixels + 0.5f) / scale - unsnapped);
    };
    const Lanes originX = snapped(originX0, rightX, upX, viewLow.x);
    const Lanes originY = snapped(originY0, rightY, upY, viewLow.y);
    const Lanes cornerX = originX + rightX * low.x + upX * low.y, cornerY = originY + rightY * low.x + upY * low.y;
    const Lanes acrossX = rightX * area.width, rise = rightY * area.width;
    const Lanes lean = upX * area.height, upwardY = upY * area.height;
    WriteHeads(cornerX, cornerY, acrossX, rise, lean, upwardY, heads, upright);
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
[[gnu::always_inline]] inline std::array<uint16_t, 4> ToFixed(Color color) { return DrawList::FixedColor(color); }

// A whole sprite's texels, which are its region's edges, or where `cut` those of DrawnRegionOf, put in `whole`; else
// null.
inline const Texels16* WholeTexelsOf(const Sprite& sprite, Texels16& whole, bool cut = false) {
    if (!sprite.RegionIsWhole()) return nullptr;
    // Edges that are whole and below 32768 read the same as halves with a sign.
    whole = std::bit_cast<Texels16>(cut ? sprite.OpaqueEdges() : sprite.RegionEdges());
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

// The colours in the vertices' form, as ToFixed gives each, worked out channel by channel, since a colour is its four
// channels in a row and so is a tint.
inline void FixColors(const Color* colors, size_t count, std::array<uint16_t, 4>* into) {
    static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(into[0]) == 4 * sizeof(uint16_t));
    const float* const channel = &colors[0].r;
    auto* const fixed = reinterpret_cast<uint16_t*>(into);
    for (size_t i = 0; i < count * 4; ++i) fixed[i] = ToShort(channel[i] * DrawList::colorOne);
}

// Whether two runs of bytes are the same, in pieces of 32 bytes, which the compiler compares in place: a longer one
// it hands to the library's memcmp.
template <size_t size>
inline bool SameBytes(const void* a, const void* b) {
    constexpr size_t piece = 32;
    if constexpr (size <= piece) {
        return std::memcmp(a, b, size) == 0;
    } else {
        return std::memcmp(a, b, piece) == 0 &&
               SameBytes<size - piece>(static_cast<const char*>(a) + piece, static_cast<const char*>(b) + piece);
    }
}

}  // namespace

// The steps of every quad, kept in the loops that call them: as calls, saving and restoring the registers round
// each cost as much as the sums.

[[gnu::always_inline]] inline uint32_t DrawList::BrushLook() {
    if (brushLook == noLook) brushLook = AddLook(brush.style);
    return brushLook;
}

[[gnu::always_inline]] inline size_t DrawList::OpenQuad() {
    if (!batchChosen) ChooseBatch();
    ++batches.back().quadCount;
    if (quadCount == looks.size()) MakeRoom(1);
    return quadCount++;
}

[[gnu::always_inline]] inline void DrawList::WriteQuad(size_t quad, Vec2 corner, Vec2 across, Vec2 up,
                                                       const Rect& texels, bool wholeTexels,
                                                       const std::array<uint16_t, 4>& tint) {
    Texels16 whole;
    const bool isWhole = wholeTexels && ToWholeTexels(texels, whole) != 0;
    entryEnd = PutEntry(entries.data(), blocks.data(), quad, entryEnd, corner, across, up, texels,
                        isWhole ? &whole : nullptr, tint);
}

inline uint32_t DrawList::AddLook(const Style& style) {
    if (styles.empty() || !SameBytes<sizeof(Style)>(&styles.back(), &style)) styles.push_back(style);
    return static_cast<uint32_t>(styles.size() - 1);
}
