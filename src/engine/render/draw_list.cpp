#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using Shading = DrawList::Shading;

constexpr uint8_t Switch(bool on) { return on ? 255 : 0; }

std::array<uint8_t, 4> ToBytes(Color c) { return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)}; }

// To the nearest whole number from 0 to 65535, with 0 for NaN. Without a branch, as every corner's colour comes here.
// The clamped value fits a 32-bit whole number, whose cast is one instruction where the cast to 16 bits is several.
uint16_t ToShort(float value) {
    return static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, value) + 0.5f, 65535.0f)));
}

std::array<uint16_t, 4> ToFixed(Color color) {
    const Color c = color * DrawList::colorOne;
    return {ToShort(c.r), ToShort(c.g), ToShort(c.b), ToShort(c.a)};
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

// A rectangle, placed, showing `texels`, whose y is the top row.
[[gnu::always_inline]] inline void WriteRect(DrawList::Entry* entry, const FlatPose& pose, const Rect& area,
                                             const Rect& texels, const std::array<uint16_t, 4>& tint) {
    *entry = {pose.Apply(area.Min()), pose.right * area.width, pose.up * area.height, texels.Min(), texels.Max(), tint};
}

[[gnu::always_inline]] inline void WriteRect(DrawList::Entry* entry, const FlatPose& pose, const Rect& area,
                                             const Rect& texels, Color color) {
    WriteRect(entry, pose, area, texels, ToFixed(color));
}

// Floored, without a branch, so that a loop of it is worked out several at a time: both answers are worked out and one
// chosen. What is too large for a whole number is not cast.
[[gnu::always_inline]] inline float FlooredAtOnce(float value) {
    constexpr float wholeFrom = 8388608.0f;
    const bool small = std::abs(value) < wholeFrom;
    const auto truncated = static_cast<float>(static_cast<int>(small ? value : 0.0f));
    const float down = truncated > value ? truncated - 1.0f : truncated;
    return small ? std::copysign(down, value) : value;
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

Vec2 DrawList::Snap(Vec2 position) const {
    const Vec2 pixel = (position - view.Min()) * pixelsPerUnit;
    return view.Min() + Vec2(Floored(pixel.x + 0.5f), Floored(pixel.y + 0.5f)) / pixelsPerUnit;
}

std::array<DrawList::Vertex, 4> DrawList::Corners(size_t quad) const {
    if (const uint32_t look = looks[quad]; look & looseLook) {
        const LooseQuad& loose = looseQuads[look & ~looseLook];
        std::array<Vertex, 4> corners;
        for (size_t i = 0; i < 4; ++i) corners[i] = {loose.corners[i][0], loose.corners[i][1], loose.colors[i]};
        return corners;
    }
    const Entry& entry = entries[quad];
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

void DrawList::AddSprites(const SpriteQuads& quads, const Material& material) {
    const size_t count = quads.count;
    const Sprite* const* const sprites = quads.sprites.data();
    const Vec2* const origins = quads.origins.data();
    const Vec2* const rights = quads.rights.data();
    const Vec2* const ups = quads.ups.data();
    const Color* const colors = quads.colors.data();
    if (HasOutline(material) || clip) {
        for (size_t i = 0; i < count; ++i) AddSprite(*sprites[i], {origins[i], rights[i], ups[i]}, colors[i], material);
        return;
    }
    MakeRoom(count);
    if (corners.size() < count) corners.resize(count), tints.resize(count);
    Vec2* const corner = corners.data();
    std::array<uint16_t, 4>* const tint = tints.data();

    // With one corner on the surface's pixel grid, the sprite's pixels all come out the same size. Each step is a loop
    // of its own, which the compiler works out several quads at a time, with the sums of FlatPose::Apply and Snap.
    for (size_t i = 0; i < count; ++i) {
        const Vec2 low = sprites[i]->Bounds().Min();
        corner[i] = {origins[i].x + rights[i].x * low.x + ups[i].x * low.y,
                     origins[i].y + rights[i].y * low.x + ups[i].y * low.y};
    }
    const Vec2 viewLow = view.Min();
    const float scale = pixelsPerUnit;
    for (size_t i = 0; i < count; ++i) {
        const float x = (corner[i].x - viewLow.x) * scale, y = (corner[i].y - viewLow.y) * scale;
        // What the snapped corner moves the pose by.
        corner[i] = {viewLow.x + FlooredAtOnce(x + 0.5f) / scale - corner[i].x,
                     viewLow.y + FlooredAtOnce(y + 0.5f) / scale - corner[i].y};
    }
    // As ToFixed, channel by channel: a colour is its four channels in a row, and so is a tint.
    static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(tint[0]) == 4 * sizeof(uint16_t));
    const float* const channel = &colors[0].r;
    uint16_t* const fixed = tint[0].data();
    for (size_t i = 0; i < count * 4; ++i) fixed[i] = ToShort(channel[i] * colorOne);

    // Found once: the compiler cannot tell that the quads written leave the lists where they are.
    Entry* entry = entries.data() + quadCount;
    uint32_t* look = looks.data() + quadCount;
    const Sprite* last = nullptr;
    uint32_t added = 0;  // To the open batch.
    // The current sprite's, and the style of its quads and its place, kept aside: as far as the compiler knows, each
    // entry written could change them, and it would read them again for each quad. The brush takes the last sprite's
    // region once the quads are written.
    Rect bounds, region;
    Style shown{};
    uint32_t shownLook = noLook;
    for (size_t i = 0; i < count; ++i) {
        if (colors[i].a <= 0) continue;
        const Sprite& sprite = *sprites[i];
        // Most quads show the sprite that the one before showed, and nearly all the others one of its page.
        if (&sprite != last) {
            if (last && &sprite.GetTexture() == &last->GetTexture() &&
                sprite.HasPalettePixels() == last->HasPalettePixels()) {
                if (sprite.RegionEdges() != shown.region) {
                    shown.region = sprite.RegionEdges();
                    shownLook = AddLook(shown);
                }
            } else {
                // A new batch starts where the quads so far end.
                if (added > 0) batches.back().quadCount += std::exchange(added, 0);
                quadCount = static_cast<size_t>(entry - entries.data());
                SetBrush(sprite, material);
                ChooseBatch();
                shown = brush.style;
                shownLook = BrushLook();
            }
            last = &sprite;
            bounds = sprite.Bounds(), region = sprite.Region();
        }
        const Vec2 origin = origins[i] + corner[i];
        const std::array<uint16_t, 4> shade = tint[i];
        WriteRect(entry++, {origin, rights[i], ups[i]}, bounds, region, shade);
        *look++ = shownLook;
        ++added;
    }
    if (added > 0) batches.back().quadCount += added;
    quadCount = static_cast<size_t>(entry - entries.data());
    if (last) {
        brush.style.region = shown.region;
        brushLook = shownLook;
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
    AddWholeRect(snapped, sprite.Bounds(), sprite.Region(), color);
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
    entries[index] = {};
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
    Entry* const entry = entries.data() + quadCount;
    const Rect* const area = areas.data();
    for (size_t i = 0; i < count; ++i) WriteRect(entry + i, pose, area[i], texels[i], colors[i] * tint);
    quadCount += count;
}

[[gnu::always_inline]] void DrawList::AddWholeRect(const FlatPose& pose, const Rect& area, const Rect& texels,
                                                   Color color) {
    // Taken first, so that none of the sums has to be kept aside while it is made.
    WriteRect(NewQuad(), pose, area, texels, color);
}

void DrawList::Clear() {
    quadCount = 0;
    styles.clear();
    looseQuads.clear();
    brushLook = noLook;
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
    if (needed <= entries.size()) return;
    entries.resize(std::max({needed, quadCount * 2, firstCapacity}));
    looks.resize(entries.size());
}

uint32_t DrawList::AddLook(const Style& style) {
    if (styles.empty() || !SameBytes<sizeof(Style)>(&styles.back(), &style)) styles.push_back(style);
    return static_cast<uint32_t>(styles.size() - 1);
}

[[gnu::always_inline]] uint32_t DrawList::BrushLook() {
    if (brushLook == noLook) brushLook = AddLook(brush.style);
    return brushLook;
}

[[gnu::always_inline]] size_t DrawList::OpenQuad() {
    if (!batchChosen) ChooseBatch();
    ++batches.back().quadCount;
    if (quadCount == entries.size()) MakeRoom(1);
    return quadCount++;
}

[[gnu::always_inline]] DrawList::Entry* DrawList::NewQuad() {
    const size_t index = OpenQuad();
    looks[index] = BrushLook();
    return &entries[index];
}
