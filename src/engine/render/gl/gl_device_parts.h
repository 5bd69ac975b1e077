// What the device's files share: the texture units its programs read, the quads' index layout and the boxes of
// texels that the light map, the enlarging and the border's edges are painted in.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace gl_device_parts {

enum TextureUnit {
    pictureUnit,
    paletteUnit,
    lightMapUnit,
    entryUnit,
    blockUnit,
    lookUnit,
    styleUnit,
    looseUnit,
    canvasUnit
};

constexpr size_t indicesPerQuad = 6;
constexpr uint32_t quadIndices = indicesPerQuad;

// The shaders fetch what a quad shows from tables in rows of this many texels, by the place of a texel counted from
// the start: an entry may run from one row into the next.
constexpr int tableRowLength = 1024;
constexpr size_t texelBytes = 4 * sizeof(uint32_t);
static_assert(sizeof(DrawList::Entry) == 3 * texelBytes && sizeof(DrawList::UprightEntry) == 2 * texelBytes);
static_assert(sizeof(DrawList::EntryTexel) == texelBytes && sizeof(DrawList::Block) == 2 * sizeof(uint32_t));
static_assert(sizeof(DrawList::Style) == 2 * texelBytes);
static_assert(sizeof(DrawList::LooseQuad) == 7 * texelBytes);
static_assert(std::endian::native == std::endian::little,
              "the shaders read the halves and bytes of words lowest first");

inline GlProgram QuadProgram(std::string_view defines, std::string_view fragment = shaders::quadFragment) {
    return {defines,
            shaders::quadVertex,
            fragment,
            {{"picture", pictureUnit},
             {"palette", paletteUnit},
             {"lightMap", lightMapUnit},
             {"entries", entryUnit},
             {"blocks", blockUnit},
             {"looks", lookUnit},
             {"styles", styleUnit},
             {"looseQuads", looseUnit},
             {"canvas", canvasUnit}}};
}

// GL takes offsets into buffers as pointers.
inline const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

inline void DrawIndices(uint32_t first, uint32_t count) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, BufferOffset(first * sizeof(GLuint)));
}

inline void DrawQuads(const DrawList::Batch& batch) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * indicesPerQuad), GL_UNSIGNED_INT,
                   BufferOffset(batch.firstQuad * indicesPerQuad * sizeof(GLuint)));
}

inline void SetView(const GlProgram& program, const Rect& view) {
    program.Set("toSurface", view.x, view.y, 2 / view.width, 2 / view.height);
}

inline Vec2 TexelSize(const Texture& texture) { return {1 / texture.Size().x, 1 / texture.Size().y}; }

inline GLint Whole(float value) { return static_cast<GLint>(std::lround(value)); }

// With premultiplied colour, a shader that puts out no alpha adds.
inline void BlendPremultiplied() { glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

inline bool NeedsLightMap(const DrawList& list, DrawList::Section section) {
    const auto batches = list.Batches(section);
    return std::any_of(batches.begin(), batches.end(),
                       [](const DrawList::Batch& batch) { return batch.shading != DrawList::Shading::Plain; });
}

// Texels of a target, from the lowest corner up to the highest, which is not in it.
struct TexelBox {
    int x0, y0, x1, y1;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const TexelBox&) const = default;
};

// The texels of a map of `size` over `area` under a quad, and one more round them, within the map.
inline TexelBox TexelsUnder(const DrawList& list, size_t quad, const Rect& area, Vec2 size) {
    const Vec2 scale{size.x / area.width, size.y / area.height};
    Vec2 low{Math::Infinity, Math::Infinity}, high{-Math::Infinity, -Math::Infinity};
    for (const DrawList::Vertex& corner : list.Corners(quad)) {
        const Vec2 at = (corner.position - area.Min()) * scale;
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    const auto texel = [](float value, float limit) { return static_cast<int>(std::clamp(value, 0.0f, limit)); };
    return {texel(std::floor(low.x) - 1, size.x), texel(std::floor(low.y) - 1, size.y),
            texel(std::ceil(high.x) + 1, size.x), texel(std::ceil(high.y) + 1, size.y)};
}

// What of a pass's light map its lit and masked quads read: the texels under them, and one more round them, and
// whether any is lit, or only masked, which reads the map's masks alone. A quad reads the map only under its own
// pixels, so the rest need neither be summed nor painted. An interface camera's map has a texel for each pixel of the
// screen, of which its few masked sprites read a share; the world's camera reads all of its map, as its floor's first
// few quads show. The screen's canvases, drawn after every camera, read one camera's map over the whole screen.
struct LightReaders {
    // Apart from one another, so that the map is painted under a few scattered buttons and not between them.
    std::vector<TexelBox> boxes;
    bool lit = false;
};

inline LightReaders ReadersOfLightMap(const DrawList& list, const CameraPass& pass, const DrawList::Section* overlay,
                                      const Rect& screen) {
    // More boxes than this are painted as the one that holds them all.
    constexpr size_t mostBoxes = 8;
    const TexelBox whole{0, 0, pass.lightMapWidth, pass.lightMapHeight};
    const Vec2 size{static_cast<float>(pass.lightMapWidth), static_cast<float>(pass.lightMapHeight)};
    LightReaders readers;
    const auto overlaps = [](const TexelBox& a, const TexelBox& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    const auto join = [](TexelBox& into, const TexelBox& box) {
        into = {std::min(into.x0, box.x0), std::min(into.y0, box.y0), std::max(into.x1, box.x1),
                std::max(into.y1, box.y1)};
    };
    // The quads of a section whose corners `area` maps onto the whole map. True once a box takes in the whole map and
    // one of the quads is lit.
    const auto take = [&](DrawList::Section section, const Rect& area) {
        for (const DrawList::Batch& batch : list.Batches(section)) {
            if (batch.shading == DrawList::Shading::Plain) continue;
            for (size_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
                readers.lit = readers.lit || list.StyleOf(quad).lit != 0;
                const TexelBox box = TexelsUnder(list, quad, area, size);
                if (box.Empty()) continue;
                auto joined = std::find_if(readers.boxes.begin(), readers.boxes.end(),
                                           [&](const TexelBox& each) { return overlaps(each, box); });
                if (joined == readers.boxes.end()) {
                    readers.boxes.push_back(box);
                    joined = readers.boxes.end() - 1;
                } else {
                    join(*joined, box);
                }
                if (readers.lit && *joined == whole) return true;
            }
        }
        return false;
    };
    if (take(pass.world, pass.area) || take(pass.fine, pass.area) || (overlay && take(*overlay, screen)))
        return {{whole}, true};
    // Boxes that grew into one another become one.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < readers.boxes.size() && !merged; ++i) {
            for (size_t k = i + 1; k < readers.boxes.size() && !merged; ++k) {
                if (!overlaps(readers.boxes[i], readers.boxes[k])) continue;
                join(readers.boxes[i], readers.boxes[k]);
                readers.boxes.erase(readers.boxes.begin() + static_cast<ptrdiff_t>(k));
                merged = true;
            }
        }
    }
    if (readers.boxes.size() > mostBoxes) {
        for (size_t i = 1; i < readers.boxes.size(); ++i) join(readers.boxes.front(), readers.boxes[i]);
        readers.boxes.resize(1);
    }
    return readers;
}

inline void Scissor(const TexelBox& box) { glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0); }

// Over a pass that draws on a canvas, of the screen pixels for each of the canvas's, and whether that is a whole
// number: each screen pixel then shows the one that it lies in.
inline float Sharpness(const CameraPass& pass, float perUnit) {
    return pass.blurRadius > 0 ? 1 : pass.viewport.width / (pass.view.width * perUnit);
}
inline bool EnlargesWhole(const CameraPass& pass, float sharpness) {
    constexpr float nearlyWhole = 0.001f;
    return pass.blurRadius == 0 && std::abs(sharpness - std::round(sharpness)) < nearlyWhole;
}

// The pixels of a surface that a quad may reach, where `scale` and `offset` take its units to pixels.
inline TexelBox PixelsUnder(const DrawList& list, size_t quad, Vec2 scale, Vec2 offset) {
    Vec2 low{Math::Infinity, Math::Infinity}, high{-Math::Infinity, -Math::Infinity};
    for (const DrawList::Vertex& corner : list.Corners(quad)) {
        const Vec2 at{corner.position.x * scale.x + offset.x, corner.position.y * scale.y + offset.y};
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    const auto pixel = [](float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); };
    return {pixel(std::floor(low.x)), pixel(std::floor(low.y)), pixel(std::ceil(high.x)), pixel(std::ceil(high.y))};
}

inline bool Overlap(const TexelBox& a, const TexelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether a quad is a rectangle upright on the screen's pixels, which it then covers whole.
inline bool OnWholePixels(const DrawList& list, size_t quad) {
    const auto corners = list.Corners(quad);
    for (const DrawList::Vertex& corner : corners) {
        if (corner.position.x != std::round(corner.position.x) || corner.position.y != std::round(corner.position.y))
            return false;
    }
    // Each corner shares x with one neighbour and y with the other.
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 at = corners[i].position, next = corners[(i + 1) % 4].position;
        if (at.x != next.x && at.y != next.y) return false;
    }
    return true;
}

// The rectangles of `whole` that none of the boxes covers, band by band.
inline void Uncovered(const TexelBox& whole, const std::vector<TexelBox>& boxes, std::vector<TexelBox>& rest) {
    rest.clear();
    std::vector<int> rows{whole.y0, whole.y1};
    for (const TexelBox& box : boxes) {
        rows.push_back(std::clamp(box.y0, whole.y0, whole.y1));
        rows.push_back(std::clamp(box.y1, whole.y0, whole.y1));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<int, int>> covered;
    for (size_t band = 0; band + 1 < rows.size(); ++band) {
        const int y0 = rows[band], y1 = rows[band + 1];
        covered.clear();
        for (const TexelBox& box : boxes) {
            if (box.y0 <= y0 && box.y1 >= y1) covered.push_back({box.x0, box.x1});
        }
        std::sort(covered.begin(), covered.end());
        int x = whole.x0;
        const auto add = [&](int x0, int x1) {
            if (x1 <= x0) return;
            // A rectangle of the band above, as wide, grows down over this one.
            for (TexelBox& earlier : rest) {
                if (earlier.y1 == y0 && earlier.x0 == x0 && earlier.x1 == x1) {
                    earlier.y1 = y1;
                    return;
                }
            }
            rest.push_back({x0, y0, x1, y1});
        };
        for (const auto& [from, to] : covered) {
            add(x, std::min(from, whole.x1));
            x = std::max(x, to);
        }
        add(x, whole.x1);
    }
}

}  // namespace gl_device_parts
