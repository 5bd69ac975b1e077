// How renderers put quads into the draw list: the brush, single sprites and loose quads, and runs of sprites (a
// particle system's) placed four at a time; the list's room, batches and styles. Rectangles go in by
// draw_list_rects.cpp. A sprite of the brush's texture, palette use and look keeps the brush and the open batch. The
// steps of every quad lie in draw_list_placement.h, where the compiler works them out in the loops that add quads
// rather than calling them for each (docs/performance.md#drawing-the-frame).

#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list_placement.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using Shading = DrawList::Shading;

constexpr uint8_t Switch(bool on) { return on ? 255 : 0; }

std::array<uint8_t, 4> ToBytes(Color c) { return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)}; }

bool HasOutline(const Material& material) { return material.outlineColor.a > 0 || material.outlineColor2.a > 0; }

// Whether a sprite's quads under the material may leave out the clear rows and columns round its pixels: not where
// rings reach past them, where crumbling and wiping are reckoned over the quad's texels, nor where the quads fade by
// where their middles lie.
bool CutsToOpaque(const Material& material) {
    return !HasOutline(material) && !(material.dissolveAmount > 0) && !(material.fillPercentage < 1) &&
           !material.fillInverted && !material.ringOnly && !material.givesWay;
}

// Whether two materials give one brush, by the bytes of the switches and of every value from the palette on, which
// are all that SetBrush reads but the texture. Zeros of the two signs differ there, which only works the brush out
// again; a NaN is the same as itself, and gives the brush that it gave before.
bool LooksAlike(const Material& a, const Material& b) {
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

}  // namespace

bool DrawList::SameLook(const Material& a, const Material& b) { return LooksAlike(a, b); }

bool DrawList::TakesFixedColors(const Material& material) const { return !HasOutline(material) && !clip; }

Rect Enclose(const Rect& a, const Rect& b) {
    return Rect::FromCorners({std::min(a.x, b.x), std::min(a.y, b.y)},
                             {std::max(a.Max().x, b.Max().x), std::max(a.Max().y, b.Max().y)});
}

Rect Intersection(const Rect& a, const Rect& b) {
    const Vec2 min(std::max(a.x, b.x), std::max(a.y, b.y));
    return {min.x, min.y, std::max(0.0f, std::min(a.Max().x, b.Max().x) - min.x),
            std::max(0.0f, std::min(a.Max().y, b.Max().y) - min.y)};
}

Vec2 DrawList::Snap(Vec2 position) const {
    const Vec2 pixel = (position - view.Min()) * pixelsPerUnit;
    return view.Min() + Vec2(Floored(pixel.x + 0.5f), Floored(pixel.y + 0.5f)) / pixelsPerUnit;
}

std::array<uint16_t, 4> DrawList::RegionEdges(const Rect& region) {
    return {ToShort(region.x), ToShort(region.y), ToShort(region.Max().x), ToShort(region.Max().y)};
}

bool DrawList::WholeTexels(const Rect& texels) {
    Texels16 whole;
    return ToWholeTexels(texels, whole) != 0;
}

void DrawList::AddSprite(const Sprite& sprite, const FlatPose& pose, Color color, const Material& material) {
    if (color.a <= 0) return;
    if (BrushFits(sprite.GetTexture(), sprite.HasPalettePixels(), material)) {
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
           LooksAlike(brushSource.material, material);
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
    // Most are turned or aligned, each its own way.
    static constexpr bool mostlyUpright = false;
    const DrawList::SpriteQuads& quads;

    size_t Count() const { return quads.count; }
    // Whether the quad is drawn at all.
    bool Shown(size_t i) const { return quads.fixedColors || quads.colors[i].a > 0; }
    const Sprite& SpriteOf(size_t i) const { return *quads.sprites[i]; }
    const Sprite* const* Sprites() const { return quads.sprites.data(); }
    FlatPose PoseOf(size_t i) const { return {quads.origins[i], quads.rights[i], quads.ups[i]}; }
    const Color* Colors() const { return quads.colors.data(); }
    const std::array<uint16_t, 4>* FixedColors() const { return quads.fixedColors; }
    [[gnu::always_inline]] void PlaceFour(size_t i, Vec2 viewLow, float scale, UprightHead* heads, int32_t* upright,
                                          bool cut) const {
        ::PlaceFour(quads.sprites.data() + i,
                    PosesOf(quads.origins.data() + i, quads.rights.data() + i, quads.ups.data() + i), viewLow, scale,
                    heads, upright, cut);
    }
    // PlaceFour for as many fours as there are, in a loop of its own as UprightQuads' is; gives how many were placed.
    size_t PlaceFours(Vec2 viewLow, float scale, UprightHead* heads, int32_t* upright, bool cut) const {
        return cut ? PlaceFoursOf<true>(quads, viewLow, scale, heads, upright)
                   : PlaceFoursOf<false>(quads, viewLow, scale, heads, upright);
    }
    template <bool cut>
    [[gnu::noinline]] static size_t PlaceFoursOf(const DrawList::SpriteQuads& quads, Vec2 viewLow, float scale,
                                                 UprightHead* heads, int32_t* upright) {
        const PosedQuads these{quads};
        size_t i = 0;
        for (; i + 4 <= quads.count; i += 4) these.PlaceFour(i, viewLow, scale, heads + i, upright + i, cut);
        return i;
    }
};

struct UprightQuads {
    static constexpr bool mostlyUpright = true;
    const DrawList::UprightSprites& quads;

    size_t Count() const { return quads.count; }
    bool Shown(size_t) const { return true; }
    const Sprite& SpriteOf(size_t i) const { return *quads.sprites[i]; }
    const Sprite* const* Sprites() const { return quads.sprites; }
    FlatPose PoseOf(size_t i) const {
        return DrawList::UprightSprites::PoseOf(quads.origins[i], quads.scales[i], quads.flips[i] != 0);
    }
    const Color* Colors() const { return quads.colors; }
    const std::array<uint16_t, 4>* FixedColors() const { return quads.fixedColors; }
    // The poses of PoseOf, lane by lane with its sums: the origins' x and y taken out of two loads, the scales out of
    // one, the flips out of four bytes.
    [[gnu::always_inline]] void PlaceFour(size_t i, Vec2 viewLow, float scale, UprightHead* heads, int32_t* upright,
                                          bool cut) const {
        const auto load = [](const void* from) {
            Lanes lanes;
            std::memcpy(&lanes, from, sizeof(lanes));
            return lanes;
        };
        const Lanes low = load(quads.origins + i), high = load(quads.origins + i + 2);
        const Lanes breadth = load(quads.scales + i);
        using ByteLanes = uint8_t __attribute__((vector_size(4)));
        ByteLanes flipBytes;
        std::memcpy(&flipBytes, quads.flips + i, sizeof(flipBytes));
        const IntLanes flipped = __builtin_convertvector(flipBytes, IntLanes) != 0;
        const Lanes sign = std::bit_cast<Lanes>((flipped & std::bit_cast<IntLanes>(Lanes{} - 1.0f)) |
                                                (~flipped & std::bit_cast<IntLanes>(Lanes{} + 1.0f)));
        // A scale times 1 is itself, as PoseOf leaves an unmirrored one.
        const Lanes length = breadth * sign;
        const FourPoses poses{__builtin_shufflevector(low, high, 0, 2, 4, 6),
                              __builtin_shufflevector(low, high, 1, 3, 5, 7),
                              length * 1.0f,
                              length * 0.0f,
                              breadth * -0.0f,
                              breadth * 1.0f};
        ::PlaceFour(quads.sprites + i, poses, viewLow, scale, heads, upright, cut);
    }
    // PlaceFour for as many fours as there are, in a loop of its own, where the compiler keeps what it needs in
    // registers: within AddSpritesOf it kept a good part of it on the stack. Gives how many were placed.
    size_t PlaceFours(Vec2 viewLow, float scale, UprightHead* heads, int32_t* upright, bool cut) const {
        return cut ? PlaceFoursOf<true>(quads, viewLow, scale, heads, upright)
                   : PlaceFoursOf<false>(quads, viewLow, scale, heads, upright);
    }
    template <bool cut>
    [[gnu::noinline]] static size_t PlaceFoursOf(const DrawList::UprightSprites& quads, Vec2 viewLow, float scale,
                                                 UprightHead* heads, int32_t* upright) {
        // Where their lists lie, and how many there are, copied: the heads written could change them, as far as the
        // compiler can tell, and it read them again for every four.
        const DrawList::UprightSprites lists = quads;
        const UprightQuads these{lists};
        const size_t count = lists.count;
        size_t i = 0;
        for (; i + 4 <= count; i += 4) these.PlaceFour(i, viewLow, scale, heads + i, upright + i, cut);
        return i;
    }
};

// The entries of the quads from `next` on that show whole sprites of `page`, of `paletted` palette use, and stand
// upright, up to the first that does not, whose place it gives: each needs only its entry, its look and its run's
// block. In a loop of its own, where the compiler keeps what it needs in registers.
template <bool cut>
[[gnu::noinline]] size_t PutUprights(const Sprite* const* sprites, const UprightHead* head, const int32_t* upright,
                                     const std::array<uint16_t, 4>* tint, size_t next, size_t count,
                                     const Texture* page, bool paletted, DrawList::EntryTexel* entry,
                                     DrawList::Block* block, uint32_t* look, uint32_t spriteLook, size_t& quadAt,
                                     size_t& endAt) {
    // Every list read from one place on by one count, which the compiler keeps in a register with the rest.
    const Sprite* const* const followers = sprites + next;
    const UprightHead* const heads = head + next;
    const int32_t* const standing = upright + next;
    const std::array<uint16_t, 4>* const tints = tint + next;
    DrawList::EntryTexel* const entries = entry + endAt;
    uint32_t* const looks = look + quadAt;
    const size_t quad = quadAt, end = endAt, most = count - next;
    size_t n = 0;
    for (; n < most; ++n) {
        const Sprite& following = *followers[n];
        // One whose use of a palette is not known yet is left to the caller, which finds it out.
        if (&following.GetTexture() != page || !following.RegionIsWhole() || !standing[n] ||
            following.KnownPalettePixels() != paletted)
            break;
        if ((quad + n) % DrawList::blockQuads == 0)
            block[(quad + n) / DrawList::blockQuads] = {static_cast<uint32_t>(end + 2 * n), 0};
        PutUpright(entries + 2 * n, heads[n],
                   std::bit_cast<Texels16>(cut ? following.OpaqueEdges() : following.RegionEdges()), tints[n]);
        looks[n] = spriteLook;
    }
    quadAt = quad + n, endAt = end + 2 * n;
    return next + n;
}

// The same for turned quads, as those of systems that turn or align their particles: the entries of the quads from
// `next` on that are shown, show whole sprites of `page` and of `paletted` palette use, and do not stand upright, up to
// the first that does not, whose place it gives. Where `allShown`, the colours are in the vertices' form only.
template <bool cut, bool allShown>
[[gnu::noinline]] size_t PutTurned(const DrawList::SpriteQuads& quads, const UprightHead* head, const int32_t* upright,
                                   const std::array<uint16_t, 4>* tint, size_t next, const Texture* page, bool paletted,
                                   DrawList::EntryTexel* entry, DrawList::Block* block, uint32_t* look,
                                   uint32_t spriteLook, size_t& quadAt, size_t& endAt) {
    // Every list read from one place on by one count, which the compiler keeps in a register with the rest.
    const size_t quad = quadAt, end = endAt, most = quads.count - next;
    const Sprite* const* const followers = quads.sprites.data() + next;
    const Vec2* const rights = quads.rights.data() + next;
    const Vec2* const ups = quads.ups.data() + next;
    const Color* const colors = quads.colors.data() + next;
    const UprightHead* const heads = head + next;
    const int32_t* const standing = upright + next;
    const std::array<uint16_t, 4>* const tints = tint + next;
    DrawList::EntryTexel* const entries = entry + end;
    uint32_t* const looks = look + quad;
    // Two floats, or their bits, in the first two lanes.
    const auto loadHalf = [](const void* from) {
        using HalfLanes = float __attribute__((vector_size(8)));
        HalfLanes half;
        std::memcpy(&half, from, sizeof(half));
        return __builtin_shufflevector(half, half, 0, 1, -1, -1);
    };
    // How many follow, then their entries, then their runs' blocks and their looks, each in a loop of its own that
    // keeps what it needs in registers: in one loop the compiler kept half of it on the stack.
    size_t taken = 0;
    for (; taken < most; ++taken) {
        const Sprite& following = *followers[taken];
        if (&following.GetTexture() != page || !following.RegionIsWhole() || standing[taken] ||
            (!allShown && !(colors[taken].a > 0)) || following.KnownPalettePixels() != paletted)
            break;
    }
    for (size_t n = 0; n < taken; ++n) {
        const Sprite& following = *followers[n];
        // The entry of DrawnBoundsOf and DrawnRegionOf, in lanes: the axes times the area's width and height, and the
        // region's corners, which for a whole sprite are its edges (those of its opaque pixels where `cut`) as they
        // stand, each a whole number that a float holds exactly.
        const Lanes size = loadHalf(&DrawnBoundsOf(following, cut).width);
        const Lanes edged = __builtin_shufflevector(loadHalf(&rights[n]), loadHalf(&ups[n]), 0, 1, 4, 5) *
                            __builtin_shufflevector(size, size, 0, 0, 1, 1);
        using ShortLanes = uint16_t __attribute__((vector_size(8)));
        ShortLanes edges;
        std::memcpy(&edges, cut ? &following.OpaqueEdges() : &following.RegionEdges(), sizeof(edges));
        const Lanes region = __builtin_convertvector(__builtin_convertvector(edges, IntLanes), Lanes);
        const Lanes written[3] = {__builtin_shufflevector(loadHalf(&heads[n].corner), edged, 0, 1, 4, 5),
                                  __builtin_shufflevector(edged, region, 2, 3, 4, 5),
                                  __builtin_shufflevector(region, loadHalf(&tints[n]), 2, 3, 4, 5)};
        static_assert(sizeof(written) == sizeof(DrawList::Entry));
        std::memcpy(entries + 3 * n, written, sizeof(written));
    }
    // A run that starts among them starts at its first one's entry; each of them is marked turned in its run.
    for (size_t at = quad; at < quad + taken;) {
        const auto place = static_cast<uint32_t>(at % DrawList::blockQuads);
        const size_t inRun = std::min(DrawList::blockQuads - place, quad + taken - at);
        DrawList::Block& run = block[at / DrawList::blockQuads];
        if (place == 0) run = {static_cast<uint32_t>(end + 3 * (at - quad)), 0};
        run.turned |= static_cast<uint32_t>(((uint64_t{1} << inRun) - 1) << place);
        at += inRun;
    }
    std::fill_n(looks, taken, spriteLook);
    quadAt = quad + taken, endAt = end + 3 * taken;
    return next + taken;
}

// Where each of the quads' upright entries would start, its first corner and size, and whether it stands so (-1, else
// 0). With one corner on the surface's pixel grid, the sprite's pixels all come out the same size. Four quads at a
// time are placed, snapped and told upright, with the sums of FlatPose::Apply and Snap, and those left over one by one
// with the same sums; the loop that writes the entries then mostly copies them.
template <class Quads>
void PlaceHeads(const Quads& quads, size_t count, Vec2 viewLow, float scale, bool cut, UprightHead* head,
                int32_t* upright) {
    for (size_t i = quads.PlaceFours(viewLow, scale, head, upright, cut); i < count; ++i) {
        const Sprite& sprite = quads.SpriteOf(i);
        const FlatPose pose = quads.PoseOf(i);
        const FlatPose placed{pose.origin + SnapOf(pose.origin, pose.right, pose.up, sprite.Bounds(), viewLow, scale),
                              pose.right, pose.up};
        const Rect& shown = DrawnBoundsOf(sprite, cut);
        const Vec2 first = placed.Apply(shown.Min());
        const Vec2 across = placed.right * shown.width, upward = placed.up * shown.height;
        head[i] = {first, {across.x, upward.y}};
        upright[i] = StandsUpright(first, across, upward) ? -1 : 0;
    }
}

// The quads' colours in the vertices' form: those that they hold so, or else `room` filled with them.
template <class Quads>
const std::array<uint16_t, 4>* FixedTintsOf(const Quads& quads, size_t count,
                                            std::vector<std::array<uint16_t, 4>>& room) {
    if (const std::array<uint16_t, 4>* fixed = quads.FixedColors()) return fixed;
    FixColors(quads.Colors(), count, room.data());
    return room.data();
}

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
    if (!TakesFixedColors(material)) {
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
    UprightHead* const head = heads.data();
    int32_t* const upright = uprights.data();

    const bool cut = CutsToOpaque(material);
    PlaceHeads(quads, count, view.Min(), pixelsPerUnit, cut, head, upright);
    const std::array<uint16_t, 4>* const tint = FixedTintsOf(quads, count, tints);

    uint32_t* const look = looks.data();
    EntryTexel* const entry = entries.data();
    Block* const block = blocks.data();
    size_t quad = quadCount, end = entryEnd;
    const Sprite* last = nullptr;
    uint32_t added = 0;  // To the open batch.
    // The current sprite's texels, and the style of its quads and its place, kept aside: as far as the compiler knows,
    // each entry written could change them, and it would read them again for each quad. A whole sprite's quads name
    // the brush's style for whole sprites; another's, a style of its region, `shown`, which is added only once needed.
    // Only a turned quad reads the sprite's region, from the sprite.
    Texels16 spriteTexels;
    bool whole = false;
    const Sprite* const* const sprites = quads.Sprites();
    Style shown{};
    uint32_t shownLook = noLook, wholeLook = noLook, spriteLook = noLook;
    for (size_t i = 0; i < count; ++i) {
        if (!quads.Shown(i)) continue;
        const Sprite& sprite = quads.SpriteOf(i);
        // Nearly all quads show a sprite of the page that the one before showed, but whether it is the same sprite is
        // as good as a toss of a coin where frames follow the particles' ages: its texels are read for every quad.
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
        whole = WholeTexelsOf(sprite, spriteTexels, cut) != nullptr;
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
        Block& run = block[quad / blockQuads];
        const auto place = static_cast<uint32_t>(quad % blockQuads);
        if (place == 0) run = {static_cast<uint32_t>(end), 0};
        if (whole && upright[i]) {
            PutUpright(entry + end, head[i], spriteTexels, tint[i]);
            end += 2;
        } else {
            // Its first corner is the one placed and snapped above for the upright's head, by the same sums; a snap
            // moves the pose but leaves its axes.
            const Rect& area = DrawnBoundsOf(sprite, cut);
            const Rect region = DrawnRegionOf(sprite, cut);
            const FlatPose pose = quads.PoseOf(i);
            const Entry written{
                head[i].corner, pose.right * area.width, pose.up * area.height, region.Min(), region.Max(), tint[i]};
            std::memcpy(entry + end, &written, sizeof(written));
            run.turned |= 1u << place;
            end += 3;
        }
        look[quad++] = spriteLook;
        ++added;
        if constexpr (!Quads::mostlyUpright) {
            // The quads that follow a turned one mostly show whole sprites of the same page and are turned too.
            if (!whole || upright[i]) continue;
            using Put =
                size_t (*)(const SpriteQuads&, const UprightHead*, const int32_t*, const std::array<uint16_t, 4>*,
                           size_t, const Texture*, bool, EntryTexel*, Block*, uint32_t*, uint32_t, size_t&, size_t&);
            static constexpr Put put[2][2] = {{PutTurned<false, false>, PutTurned<false, true>},
                                              {PutTurned<true, false>, PutTurned<true, true>}};
            const size_t next = put[cut][quads.quads.fixedColors != nullptr](
                quads.quads, head, upright, tint, i + 1, &sprite.GetTexture(), sprite.HasPalettePixels(), entry, block,
                look, spriteLook, quad, end);
            last = sprites[next - 1];
            added += static_cast<uint32_t>(next - i - 1);
            i = next - 1;
            continue;
        }
        if (!whole || !upright[i]) continue;
        // The quads that follow an upright one mostly show whole sprites of the same page and stand upright too: they
        // need only their entries, their looks and the runs' blocks, which this loop writes with little else in hand.
        const Texture* const page = &sprite.GetTexture();
        const bool paletted = sprite.HasPalettePixels();
        const size_t next =
            (cut ? PutUprights<true> : PutUprights<false>)(sprites, head, upright, tint, i + 1, count, page, paletted,
                                                           entry, block, look, spriteLook, quad, end);
        last = sprites[next - 1];
        added += static_cast<uint32_t>(next - i - 1);
        i = next - 1;
    }
    if (added > 0) batches.back().quadCount += added;
    quadCount = quad;
    entryEnd = end;
    if (last) {
        // The brush takes the last sprite's region, and its style's place where that was added.
        brushLook = last->RegionEdges() == shown.region ? shownLook : noLook;
        brush.style.region = last->RegionEdges();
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
    const bool cut = CutsToOpaque(material);
    Texels16 spriteTexels;
    const Texels16* const whole = WholeTexelsOf(sprite, spriteTexels, cut);
    looks[quad] = whole ? WholeSpriteLook() : BrushLook();
    const Rect& area = DrawnBoundsOf(sprite, cut);
    entryEnd =
        PutEntry(entries.data(), blocks.data(), quad, entryEnd, snapped.Apply(area.Min()), snapped.right * area.width,
                 snapped.up * area.height, DrawnRegionOf(sprite, cut), whole, ToFixed(color));
}

void DrawList::SetBrush(const Sprite& sprite, const Material& material) {
    SetBrush(sprite.GetTexture(), sprite.RegionEdges(), sprite.HasPalettePixels(), material);
}

void DrawList::SetBrush(const Texture& texture, const Material& material) {
    const Rect whole = Rect::FromCorners({}, texture.Size());
    SetBrush(texture, RegionEdges(whole), material.palette != nullptr, material);
}

void DrawList::SetBrush(const Texture& texture, const std::array<uint16_t, 4>& edges, bool usesPalette,
                        const Material& material) {
    brush = {&texture, nullptr, material.lit || material.masked ? Shading::Lit : Shading::Plain, {}};
    brushSource = {&texture, usesPalette, material};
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

// ---- The steps that every way of adding shares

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

uint32_t DrawList::WholeSpriteLook() {
    if (wholeSpriteLook == noLook) {
        Style style = brush.style;
        style.region = {};
        style.regionIsTexels = 1;
        wholeSpriteLook = AddLook(style);
    }
    return wholeSpriteLook;
}
