#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/flat_pose.h"
#include "engine/render/material.h"

class Sprite;
class Texture;

// std::floor, to the bit, worked out in place: the library's call, and all that the caller saves around it, was a good
// share of the cost of a quad.
inline float Floored(float value) {
    constexpr float wholeFrom = 8388608.0f;  // Every float this large is a whole number.
    if (!(std::abs(value) < wholeFrom)) return value;
    const auto truncated = static_cast<float>(static_cast<int>(value));
    return std::copysign(truncated > value ? truncated - 1.0f : truncated, value);
}

constexpr Rect Grown(const Rect& rect, float margin) {
    return {rect.x - margin, rect.y - margin, rect.width + 2 * margin, rect.height + 2 * margin};
}

// The smallest rectangle around both.
Rect Enclose(const Rect& a, const Rect& b);

// What lies in both; it has no size if they are apart.
Rect Intersection(const Rect& a, const Rect& b);

// One corner of a quad. `texel` is in the texture's pixels, from its top left.
struct QuadCorner {
    Vec2 position;
    Vec2 texel;
    Color color;
};

// Corners in order around the edge, either way round. Repeat the last one for a triangle.
using Quad = std::array<QuadCorner, 4>;

// The quads of a frame in painting order, merged into as few batches as their textures allow. It knows nothing of the
// graphics device. Positions are world units under a camera and pixels (origin bottom left) on the screen.
class DrawList {
public:
    // ---- For renderers

    // What can be seen, in the units of the positions.
    const Rect& View() const { return view; }
    // How many pixels of the surface being drawn to make one unit. Text picks its glyph size by it.
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // The nearest corner of a pixel of that surface.
    Vec2 Snap(Vec2 position) const;

    // A whole sprite, its pivot at the pose's origin, in units.
    void AddSprite(const Sprite& sprite, const FlatPose& pose, Color color, const Material& material);

    // Whole sprites to be drawn under one material, value by value: quad i shows the i-th sprite with its pivot at the
    // i-th pose, tinted by the i-th colour. Its lists keep their memory for the next use; `count` are filled.
    struct SpriteQuads {
        void Clear() { count = 0, fixedColors = nullptr; }
        void Add(const Sprite& sprite, const FlatPose& pose, Color color) {
            if (count == sprites.size()) Reserve(count * 2 + 16);
            sprites[count] = &sprite;
            origins[count] = pose.origin, rights[count] = pose.right, ups[count] = pose.up;
            colors[count++] = color;
        }
        // Room for so many in all, so that as many may be added without growing.
        void Reserve(size_t quads);

        size_t count = 0;
        std::vector<const Sprite*> sprites;
        std::vector<Vec2> origins, rights, ups;
        std::vector<Color> colors;
        // Where the list TakesFixedColors under the material, the colours may be given here in the vertices' form in
        // place of `colors`, for quads that are all shown: a crowd's particles are tinted as they are gathered.
        const std::array<uint16_t, 4>* fixedColors = nullptr;
    };
    // As AddSprite would add them one by one, in order: the particles of a system. The brush is worked out again only
    // where the texture or the use of a palette changes, and the quads are placed and snapped several at a time.
    void AddSprites(const SpriteQuads& quads, const Material& material);
    // Sprites that stand upright, each at a scale of its own, as the particles of systems that neither turn nor align:
    // quad k shows the k-th sprite with its pivot at the k-th origin, at the k-th scale, mirrored along x where the
    // k-th flips, tinted by the k-th colour. Each is drawn as AddSprites draws it at PoseOf, without the poses being
    // written out for it.
    struct UprightSprites {
        size_t count;
        const Sprite* const* sprites;
        const Vec2* origins;
        const float* scales;
        const uint8_t* flips;
        // The colours, or where the list TakesFixedColors under the material, null and their vertices' form in
        // `fixedColors`: a crowd's particles are tinted as they are gathered, and a list of colours for each was
        // written, read and converted again.
        const Color* colors;
        const std::array<uint16_t, 4>* fixedColors = nullptr;

        static FlatPose PoseOf(Vec2 origin, float scale, bool flips) {
            return {origin, Vec2::Right * (flips ? scale * -1.0f : scale), Vec2::Right.Perpendicular() * scale};
        }
    };
    void AddSprites(const UprightSprites& quads, const Material& material);
    // Whether sprites are drawn alike under the two materials, which may then be given to AddSprites as one run.
    static bool SameLook(const Material& a, const Material& b);

    // Chooses what the following quads show. Outlines need quads that reach `outlineMargin` texels past the region.
    void SetBrush(const Sprite& sprite, const Material& material);
    void SetBrush(const Texture& texture, const Material& material);
    // Whether the brush leaves every pixel as it was: a clock wipe with nothing yet filled, as an arcana's slot shows
    // while it is ready, whose quads took the dearest shading for each of their pixels only to leave it.
    bool BrushShowsNothing() const { return brush.shading == Shading::Full && brush.style.fillTo == 0; }
    void AddQuad(const Quad& quad);
    // Of a rectangle whose texels are one colour down each column, or along each row, which: the device paints it from
    // the colours of one line of its texels, and reads no picture under its pixels.
    enum class Stripes : uint8_t { None, Columns, Rows };
    // The most runs of one colour that a striped rectangle may cross, and the most texels.
    static constexpr int mostStripes = 10, widestStriped = 128;
    // A placed rectangle that shows `texels`, whose y is the top row. It is striped only where the brush draws texels
    // as they are: unlit, unmasked, without a palette, flash, ring or wipe.
    void AddRect(const FlatPose& pose, const Rect& area, const Rect& texels, Color color,
                 Stripes stripes = Stripes::None);
    // Upright rectangles placed by one pose, as AddRect would add them one by one: rectangle i covers areas[i], shows
    // texels[i] and is tinted by colors[i] times `tint`. The lists are as long as `areas`.
    void AddRects(const FlatPose& pose, std::span<const Rect> areas, const Rect* texels, const Color* colors,
                  Color tint);
    // Rectangles of one area and texels, each at a pose of its own moved so that its first corner lies on the
    // surface's pixels (Snap), as AddRect would add them one by one: rectangle i is tinted by colors[i].
    void AddSnappedRects(std::span<const FlatPose> poses, const Rect& area, const Rect& texels, const Color* colors);
    // Cuts the following rectangles to a window. A turned one is not cut, only left out when wholly outside.
    void SetClip(const std::optional<Rect>& window) { clip = window; }

    // An ellipse within which the quads of renderers that give way fade, to `opacity` at its middle and wholly back
    // by `soft` times its radii.
    struct Clearing {
        Vec2 center;
        Vec2 radii;
        float opacity = 1;
        float soft = 1.5f;
    };
    // Fades the quads from `firstQuad` on by where each one's middle lies, the faintest clearing counting.
    void FadeWithin(size_t firstQuad, std::span<const Clearing> clearings);

    static constexpr float outlineMargin = 2;

    // ---- For the frame builder and the device

    // Each level can draw all that the ones before it can, and costs more.
    enum class Shading : uint8_t { Plain, Lit, Recolored, Full };

    // What is the same for all corners of a quad, kept once for the quads in a row that share it, which name it by
    // its place. Bytes stand for 0 to 1, except the palette row. The device reads it as eight words.
    struct Style {
        uint8_t lit, additive, masked, paletteRow;
        std::array<uint8_t, 4> flash, outline, outline2;
        uint8_t dissolve, fillFrom, fillTo, ringOnly;
        std::array<uint16_t, 4> region;  // Left, top, right, bottom.
        // 1 where the region is each quad's own texels, `region` being left empty: a whole sprite's quads show the
        // whole of their region, so the sprites of one page and look share one style, where each region needed its own.
        uint8_t regionIsTexels;
        Stripes stripes;
        uint16_t unused;
    };

    // A region of a texture as a style keeps it: its left, top, right and bottom to the nearest whole pixel.
    static std::array<uint16_t, 4> RegionEdges(const Rect& region);
    // Whether the texels' corners are whole numbers that an upright quad's entry keeps exactly, in 16 bits.
    static bool WholeTexels(const Rect& texels);

    // Vertex colours are fixed-point with this for 1, which leaves room for tints up to 16.
    static constexpr float colorOne = 4096;
    // A colour in the vertices' form: each channel times colorOne, to the nearest whole number from 0 to 65535, with 0
    // for NaN, the four at once.
    [[gnu::always_inline]] static std::array<uint16_t, 4> FixedColor(Color color);
    // Whether AddSprites under `material` takes upright sprites' colours in the vertices' form (UprightSprites).
    bool TakesFixedColors(const Material& material) const;

    // A corner of a quad as it is drawn.
    struct Vertex {
        Vec2 position;
        Vec2 texel;
        std::array<uint16_t, 4> color;
    };

    // A quad as the list keeps it and the device reads it, three texels of four words: a parallelogram that runs from
    // its first corner along `across` to the second, then along `up` to the third, the fourth being the first moved
    // along `up`. Its texels run from `low` at the fourth corner to `high` at the second, and one colour tints it all.
    // The device works out the corners with the sums that Corners gives, so what it draws is the same to the bit.
    struct Entry {
        Vec2 corner;
        Vec2 across;
        Vec2 up;
        Vec2 low;
        Vec2 high;
        std::array<uint16_t, 4> color;
    };

    // An upright quad, as most sprites, particles, tiles and glyphs are, in two texels: an Entry whose `across` is
    // (size.x, 0) and `up` (0, size.y), both zeros being positive, and whose texels are whole numbers.
    struct UprightEntry {
        Vec2 corner;
        Vec2 size;
        std::array<int16_t, 4> texels;  // Low x, low y, high x, high y.
        std::array<uint16_t, 4> color;
    };

    // The entries lie one after another, each two or three texels long: where those of each run of `blockQuads` quads
    // start, and which of them are Entries rather than UprightEntries. Quad i of a run starts two texels past the one
    // before, or three if that one is an Entry.
    static constexpr size_t blockQuads = 32;
    struct Block {
        uint32_t first;   // In texels.
        uint32_t turned;  // Bit i for quad i of the run.
    };
    using EntryTexel = std::array<uint32_t, 4>;

    // A quad whose corners need not make a parallelogram, nor share a colour, as a ribbon's or a fading tile's: each
    // corner's place and texel, then their colours, and the place of its style, in seven texels.
    struct LooseQuad {
        std::array<std::array<Vec2, 2>, 4> corners;  // Place, texel.
        std::array<std::array<uint16_t, 4>, 4> colors;
        uint32_t style;
        std::array<uint32_t, 3> padding;
    };

    // What each quad's look word holds: the place of its style in Styles(), or, with this bit, the place of the quad
    // in LooseQuads(), whose entry is then left unread.
    static constexpr uint32_t looseLook = 1u << 31;

    // Quads that one draw call paints.
    struct Batch {
        const Texture* texture;
        const Texture* palette;
        Shading shading;
        uint32_t firstQuad;
        uint32_t quadCount;
        bool hasStripes = false;
    };

    // A run of batches that go to one surface.
    struct Section {
        uint32_t firstBatch = 0;
        uint32_t batchCount = 0;
    };

    // Empties the list and keeps its memory.
    void Clear();
    void BeginSection(const Rect& sectionView, float sectionPixelsPerUnit);
    Section EndSection() const;
    // Lets a new batch start if the next quads need other shading, so that a few outlined actors do not make the
    // whole floor expensive.
    void AllowShadingChange() { mayChangeShading = true; }

    size_t QuadCount() const { return quadCount; }
    // Every quad's entry, in texels of the device, and where each run of them starts.
    std::span<const EntryTexel> Entries() const { return {entries.data(), entryEnd}; }
    std::span<const Block> Blocks() const { return {blocks.data(), (quadCount + blockQuads - 1) / blockQuads}; }
    std::span<const uint32_t> Looks() const { return {looks.data(), quadCount}; }
    // The styles that the quads name, each once where the quads in a row share it.
    std::span<const Style> Styles() const { return styles; }
    std::span<const LooseQuad> LooseQuads() const { return looseQuads; }

    // A quad's corners as they are drawn, in order round its edge.
    std::array<Vertex, 4> Corners(size_t quad) const;
    // The style that a quad is drawn with, its region filled in where it is the quad's own texels.
    Style StyleOf(size_t quad) const;
    // Whether a quad has rings, crumbles or is wiped, which only Full shading draws. A batch is Full if any of its
    // quads is; the others draw the same under Recolored shading, which reads one texel where Full reads seventeen.
    bool RingedOrEroded(size_t quad) const;
    // Whether a quad is striped, which a batch's quads can be only where it `hasStripes`.
    bool Striped(size_t quad) const;
    // The least and the greatest texel of the picture that a quad shows, by column and by row.
    std::pair<Vec2, Vec2> TexelsOf(size_t quad) const;
    // Every quad's corners, four to a quad, and every quad's style, as tests and digests read them.
    std::vector<Vertex> Corners() const;
    std::vector<Style> QuadStyles() const;

    std::span<const Batch> Batches() const { return batches; }
    std::span<const Batch> Batches(Section section) const {
        return Batches().subspan(section.firstBatch, section.batchCount);
    }

private:
    void SetBrush(const Texture& texture, const std::array<uint16_t, 4>& edges, bool usesPalette,
                  const Material& material);
    // Both forms of AddSprites.
    template <class Quads>
    void AddSpritesOf(const Quads& quads, const Material& material);
    // The quad of AddSprite, with the brush already set.
    void AddSpriteQuad(const Sprite& sprite, const FlatPose& pose, Color color, const Material& material);
    void AddWholeRect(const FlatPose& pose, const Rect& area, const Rect& texels, Color color, Stripes stripes);
    void ChooseBatch();
    // The next quad's place, counted in its batch.
    size_t OpenQuad();
    // The entry of quad `quad`, the next: upright in two texels where it can be, else in three.
    void WriteQuad(size_t quad, Vec2 corner, Vec2 across, Vec2 up, const Rect& texels, bool wholeTexels,
                   const std::array<uint16_t, 4>& tint);
    // Where a quad's entry starts in the entries, and whether it is an Entry rather than an UprightEntry.
    std::pair<size_t, bool> EntryOf(size_t quad) const;
    // The place of the brush's style, added to the styles if it has changed since it was last added.
    uint32_t BrushLook();
    // The same for the brush's style that takes its region from each quad's texels.
    uint32_t WholeSpriteLook();
    // The place of a style, added unless it is the last one.
    uint32_t AddLook(const Style& style);
    // Makes room for so many quads more.
    void MakeRoom(size_t quads);

    struct Brush {
        const Texture* texture = nullptr;
        const Texture* palette = nullptr;
        Shading shading = Shading::Plain;
        Style style{};
    };
    // What the brush was worked out from: a sprite of the same texture, use of a palette and look keeps it and the
    // batch, and needs at most its own region. Most sprites in a row are of one page and look.
    struct BrushSource {
        const Texture* texture = nullptr;
        bool usesPalette = false;
        Material material;
    };
    bool BrushFits(const Texture& texture, bool usesPalette, const Material& material) const;

    // Three texels for each quad that the looks have room for, so that the entries always have room for as many.
    std::vector<EntryTexel> entries;
    size_t entryEnd = 0;  // In texels.
    std::vector<uint32_t> looks;
    std::vector<Block> blocks;  // One for every blockQuads looks, and one more.
    size_t quadCount = 0;
    std::vector<Style> styles;
    std::vector<LooseQuad> looseQuads;
    static constexpr uint32_t noLook = ~0u;
    uint32_t brushLook = noLook;        // Where the brush's style lies in the styles, if it has not changed since.
    uint32_t wholeSpriteLook = noLook;  // And the brush's style for whole sprites, which its region does not change.
    std::vector<Batch> batches;
    // AddSprites' own: where each quad's corner goes, and its colour in the vertices' form.
    std::vector<Vec2> corners;
    std::vector<std::array<uint16_t, 4>> tints;
    Brush brush;
    BrushSource brushSource;
    std::optional<Rect> clip;
    bool batchChosen = false;
    bool mayChangeShading = false;
    uint32_t sectionStart = 0;
    Rect view;
    float pixelsPerUnit = 1;
};

[[gnu::always_inline]] inline std::array<uint16_t, 4> DrawList::FixedColor(Color color) {
    using Lanes = float __attribute__((vector_size(16)));
    using IntLanes = int32_t __attribute__((vector_size(16)));
    Lanes channels;
    std::memcpy(&channels, &color, sizeof(channels));
    const Lanes scaled = channels * colorOne;
    // The greater of 0 and the value is 0 for NaN, as std::max gives.
    const Lanes positive = std::bit_cast<Lanes>(std::bit_cast<IntLanes>(scaled) & (0.0f < scaled)) + 0.5f;
    const IntLanes over = 65535.0f < positive;
    const Lanes clamped = std::bit_cast<Lanes>((std::bit_cast<IntLanes>(Lanes{} + 65535.0f) & over) |
                                               (std::bit_cast<IntLanes>(positive) & ~over));
    // Each whole number fits in 16 bits, to which it is cut down the four at once.
    using ShortLanes = uint16_t __attribute__((vector_size(8)));
    const ShortLanes fixed = __builtin_convertvector(__builtin_convertvector(clamped, IntLanes), ShortLanes);
    return std::bit_cast<std::array<uint16_t, 4>>(fixed);
}
