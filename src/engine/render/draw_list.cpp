// The draw list's bookkeeping: emptying it, its sections, and reading its quads back as the device draws them, which
// tests and digests compare. Quads lie packed, an upright one in two texels and any other in three, so a quad's entry
// is found from the block of its run of 32 (docs/performance.md#drawing-the-frame). What renderers add goes in by
// draw_list_add.cpp and draw_list_rects.cpp.

#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list_placement.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

// Returns where the quad's entry starts and whether it is turned. Each quad before it in the block
// takes two texels, and each turned one a third. With `first` at 100 and quads 1 and 3 turned,
// quad 3 has one turned quad before it and starts at 100 + 6 + 1 = 107. Loose quads keep their
// corners elsewhere, so callers test for looseLook before they ask.
std::pair<size_t, bool> DrawList::EntryOf(size_t quad) const {
    const Block& block = blocks[quad / blockQuads];
    const auto place = static_cast<uint32_t>(quad % blockQuads);
    const auto before = static_cast<size_t>(std::popcount(block.turned & ((1u << place) - 1)));
    return {block.first + 2 * place + before, (block.turned >> place & 1) != 0};
}

// Goes round the quad from `corner` along `across`, then `up`. In a packed quad the second corner
// holds the high texel and the fourth the low one, an order that StyleOf relies on.
std::array<DrawList::Vertex, 4> DrawList::Corners(size_t quad) const {
    // A look is an index with a flag: with looseLook set, the other bits count into `looseQuads`;
    // without it, the look counts into `styles`.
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
        // Widens the short form to the long one, so that one piece of code below serves both. A
        // corner at (2, 3) with a size of (4, 1) gives (2, 3), (6, 3), (6, 4) and (2, 4).
        entry = {upright.corner,       {upright.size.x, 0},  {0, upright.size.y},
                 {texel(0), texel(1)}, {texel(2), texel(3)}, upright.color};
    }
    const Vec2 second = entry.corner + entry.across;
    return {{{entry.corner, {entry.low.x, entry.high.y}, entry.color},
             {second, entry.high, entry.color},
             {second + entry.up, {entry.high.x, entry.low.y}, entry.color},
             {entry.corner + entry.up, entry.low, entry.color}}};
}

std::pair<Vec2, Vec2> DrawList::TexelsOf(size_t quad) const {
    if (const uint32_t look = looks[quad]; look & looseLook) {
        const auto& corners = looseQuads[look & ~looseLook].corners;
        // Any corner of a loose quad may hold the outermost texel, so all four are compared.
        const auto [left, right] = std::minmax({corners[0][1].x, corners[1][1].x, corners[2][1].x, corners[3][1].x});
        const auto [top, bottom] = std::minmax({corners[0][1].y, corners[1][1].y, corners[2][1].y, corners[3][1].y});
        return {{left, top}, {right, bottom}};
    }
    if (const auto [at, turned] = EntryOf(quad); turned) {
        Entry entry;
        std::memcpy(&entry, &entries[at], sizeof(Entry));
        // A mirrored picture has its low texel beyond its high one: 16 and 0 across come back as 0
        // and 16.
        return {{std::min(entry.low.x, entry.high.x), std::min(entry.low.y, entry.high.y)},
                {std::max(entry.low.x, entry.high.x), std::max(entry.low.y, entry.high.y)}};
    } else {
        UprightEntry upright;
        std::memcpy(&upright, &entries[at], sizeof(UprightEntry));
        const auto [left, right] =
            std::minmax(static_cast<float>(upright.texels[0]), static_cast<float>(upright.texels[2]));
        const auto [top, bottom] =
            std::minmax(static_cast<float>(upright.texels[1]), static_cast<float>(upright.texels[3]));
        return {{left, top}, {right, bottom}};
    }
}

namespace {

// How much of a quad stays whose middle lies there: the least that any clearing leaves.
float KeptAt(Vec2 middle, std::span<const DrawList::Clearing> clearings) {
    // Starting from 1 means that a clearing can only take away, and that a quad outside them all
    // stays as it is.
    float kept = 1;
    for (const DrawList::Clearing& clearing : clearings) {
        const float x = (middle.x - clearing.center.x) / clearing.radii.x;
        const float y = (middle.y - clearing.center.y) / clearing.radii.y;
        // The root is 1 on the edge of the ellipse, so `out` is 0 within it and reaches 1 at
        // `soft` times the radii. The lower limit keeps a `soft` of 1 from dividing by zero; the
        // edge is then all but sharp.
        const float out = Math::Clamp01((std::sqrt(x * x + y * y) - 1) / std::max(clearing.soft - 1, 0.001f));
        // A smooth step from `opacity` to 1. With an opacity of 0.2 and a `soft` of 1.5, a middle
        // at 1.25 radii has an `out` of 0.5 and keeps 0.2 + 0.8 * 0.5 = 0.6.
        kept = std::min(kept, clearing.opacity + (1 - clearing.opacity) * out * out * (3 - 2 * out));
    }
    return kept;
}

void Fade(std::array<uint16_t, 4>& color, float kept) {
    // Adding a half rounds to the nearest whole number. `kept` must not exceed 1, or the result
    // could outgrow 16 bits.
    color[3] = static_cast<uint16_t>(static_cast<float>(color[3]) * kept + 0.5f);
}

}  // namespace

// Fades the quads from `firstQuad` to the end of the list. Each is judged by its middle alone and
// fades evenly, even where it straddles a clearing's edge. The fade is written into the stored
// colours, so a second call over the same quads fades them further.
void DrawList::FadeWithin(size_t firstQuad, std::span<const Clearing> clearings) {
    if (clearings.empty()) return;
    // `Kind` must match the quad's turned bit: reading an upright quad as an Entry would run into
    // the texels after it, and writing it back would touch them.
    const auto fadeEntry = [&]<class Kind>(size_t at, auto middleOf) {
        Kind entry;
        std::memcpy(&entry, &entries[at], sizeof(Kind));
        if (const float kept = KeptAt(middleOf(entry), clearings); kept < 1) {
            Fade(entry.color, kept);
            std::memcpy(&entries[at], &entry, sizeof(Kind));
        }
    };
    for (size_t quad = firstQuad; quad < quadCount; ++quad) {
        if (const uint32_t look = looks[quad]; look & looseLook) {
            LooseQuad& loose = looseQuads[look & ~looseLook];
            Vec2 middle{0, 0};
            // A quarter of each corner adds up to their average.
            for (const auto& corner : loose.corners) middle = middle + corner[0] * 0.25f;
            if (const float kept = KeptAt(middle, clearings); kept < 1) {
                for (auto& color : loose.colors) Fade(color, kept);
            }
        } else if (const auto [at, turned] = EntryOf(quad); turned) {
            fadeEntry.operator()<Entry>(at, [](const Entry& e) { return e.corner + (e.across + e.up) * 0.5f; });
        } else {
            fadeEntry.operator()<UprightEntry>(at, [](const UprightEntry& e) { return e.corner + e.size * 0.5f; });
        }
    }
}

// Quad q takes the four places from 4 * q.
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
    // Quads with different texels can share such a style; the copy returned here gets the region
    // of its own quad. Clearing the flag marks the region as filled in, and the stored style stays
    // as it was.
    if (style.regionIsTexels) {
        const auto corners = Corners(quad);
        const Vec2 low = corners[3].texel, high = corners[1].texel;
        style.region = {ToShort(low.x), ToShort(low.y), ToShort(high.x), ToShort(high.y)};
        style.regionIsTexels = 0;
    }
    return style;
}

// Reads the stored style in place, which spares StyleOf's copy and corners. A fill from 0 to 255
// is the whole quad, so any other range counts as eroded.
bool DrawList::RingedOrEroded(size_t quad) const {
    const uint32_t look = looks[quad];
    const Style& style = styles[look & looseLook ? looseQuads[look & ~looseLook].style : look];
    return style.outline[3] != 0 || style.outline2[3] != 0 || style.dissolve != 0 || style.fillFrom != 0 ||
           style.fillTo != 255 || style.ringOnly != 0;
}

bool DrawList::Striped(size_t quad) const {
    const uint32_t look = looks[quad];
    // The flag is tested first because a loose quad's look is no index into `styles`. Loose quads
    // therefore never count as striped.
    return (look & looseLook) == 0 && styles[look].stripes != Stripes::None;
}

std::vector<DrawList::Style> DrawList::QuadStyles() const {
    std::vector<Style> quadStyles;
    quadStyles.reserve(quadCount);
    for (size_t quad = 0; quad < quadCount; ++quad) quadStyles.push_back(StyleOf(quad));
    return quadStyles;
}

// `entries`, `looks` and `blocks` keep their old contents; only what `quadCount` and `entryEnd`
// cover is valid. The remembered looks must go along with `styles`, or they would point at styles
// that no longer exist.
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
    // Marks where the section's batches begin, for EndSection: with 3 batches now and 5 then, the
    // section is 2 batches from number 3.
    sectionStart = static_cast<uint32_t>(batches.size());
    // Each section starts with the plain brush, so none inherits the last one's texture or
    // material.
    SetBrush(Texture::White(), Material::Unlit());
}

// Changes nothing, and needs the BeginSection before it with no Clear between, since Clear empties
// the batches but leaves `sectionStart`. A section without batches has a count of 0.
DrawList::Section DrawList::EndSection() const {
    return {sectionStart, static_cast<uint32_t>(batches.size()) - sectionStart};
}
