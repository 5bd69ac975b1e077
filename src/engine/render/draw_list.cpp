// The draw list's bookkeeping: emptying it, its sections, and reading its quads back as the device draws them, which
// tests and digests compare. Quads lie packed, an upright one in two texels and any other in three, so a quad's entry
// is found from the block of its run of 32 (docs/performance.md#drawing-the-frame). What renderers add goes in by
// draw_list_add.cpp.

#include "engine/render/draw_list.h"

#include <bit>
#include <cstring>

#include "engine/render/draw_list_placement.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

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
