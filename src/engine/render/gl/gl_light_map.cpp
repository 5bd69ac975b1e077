// The world's lights: summed into a map, kept between frames where no light or mask reaches, and masked.
#include "engine/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_device_parts.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/render_frame.h"

using namespace gl_device_parts;

void GlDevice::SumLights(const DrawList& list, const CameraPass& pass, bool clear) {
    lightSum.Begin(pass.lightMapWidth, pass.lightMapHeight);
    // The sum is read only where it is summed, so it is cleared whole for the first of the parts that are, which a
    // software driver does as a fill of its memory where a part takes a draw: a third of the cost.
    if (clear) {
        glClearColor(0, 0, 0, 0);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }
    lightProgram.Use();
    SetView(lightProgram, pass.area);
    lightProgram.Set("texelSize", 1, 1);
    for (const auto& batch : list.Batches(pass.lights)) DrawQuads(batch);
}

void GlDevice::PaintLightMap(const DrawList& list, const CameraPass& pass, bool lit, bool first) {
    if (lit) {
        SumLights(list, pass, first);
        UseLightMapProgram(pass);
        Cover();
        glEnable(GL_BLEND);
    } else {
        // Masked quads that are not lit read only the masks, which start from none.
        lightMap.Begin(pass.lightMapWidth, pass.lightMapHeight);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawMasks(list, pass);
}

namespace {

// The tiles of the map, `tile` texels on a side and `columns` to a row, that the pass's lights and masks reach.
void MarkReached(const DrawList& list, const CameraPass& pass, Vec2 size, int tile, int columns,
                 std::vector<uint8_t>& reached) {
    for (const DrawList::Section section : {pass.lights, pass.masks}) {
        for (const DrawList::Batch& batch : list.Batches(section)) {
            for (size_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
                const TexelBox box = TexelsUnder(list, quad, pass.area, size);
                if (box.Empty()) continue;
                for (int row = box.y0 / tile; row <= (box.y1 - 1) / tile; ++row) {
                    for (int column = box.x0 / tile; column <= (box.x1 - 1) / tile; ++column)
                        reached[static_cast<size_t>(row * columns + column)] = 1;
                }
            }
        }
    }
}

// The runs of marked tiles in each row, each with the rows below that repeat it, which it takes with it: `paint` is
// given the run's first column and row, and the column and row past its last.
template <class Paint>
void ForEachRun(std::vector<uint8_t>& marked, int columns, int rows, const Paint& paint) {
    const auto at = [&](int row, int column) -> uint8_t& {
        return marked[static_cast<size_t>(row * columns + column)];
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (!at(row, column)) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < columns && at(row, end)) ++end;
            const auto repeats = [&](int below) {
                if ((column > 0 && at(below, column - 1)) || (end < columns && at(below, end))) return false;
                for (int each = column; each < end; ++each) {
                    if (!at(below, each)) return false;
                }
                return true;
            };
            int last = row + 1;
            for (; last < rows && repeats(last); ++last) {
                for (int each = column; each < end; ++each) at(last, each) = 0;
            }
            paint(column, row, end, last);
            column = end;
        }
    }
}

}  // namespace

void GlDevice::PaintKeptLightMap(const DrawList& list, const CameraPass& pass) {
    constexpr int tile = KeptLightMap::tile;
    const int width = pass.lightMapWidth, height = pass.lightMapHeight;
    const int columns = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    lightMap.Begin(width, height);
    const std::array<float, 4> ambient{pass.ambient.r, pass.ambient.g, pass.ambient.b, pass.vignette};
    const bool same = kept.valid && kept.width == width && kept.height == height && kept.ambient == ambient &&
                      kept.storage == lightMap.Storage();
    kept.valid = true;
    kept.width = width;
    kept.height = height;
    kept.ambient = ambient;
    kept.storage = lightMap.Storage();
    // The tiles that the last frame's lights and masks reached go back to the ambient light, and this frame's are lit.
    std::vector<uint8_t>& painting = kept.painting;
    painting.assign(static_cast<size_t>(columns * rows), same ? 0 : 1);
    if (same) painting = kept.reached;
    std::vector<uint8_t>& reached = kept.reached;
    reached.assign(painting.size(), 0);
    MarkReached(list, pass, size, tile, columns, reached);
    for (size_t each = 0; each < painting.size(); ++each) painting[each] |= reached[each];

    if (std::find(painting.begin(), painting.end(), 1) != painting.end()) {
        glEnable(GL_SCISSOR_TEST);
        Scissor({0, 0, width, height});
        // Where no light reaches, the sum is read as nothing.
        SumLights(list, pass, true);
        UseLightMapProgram(pass);
        // Each run is the one triangle over the whole map, cut by the scissor, so that a texel is worked out as it is
        // with all the rest.
        ForEachRun(painting, columns, rows, [&](int column, int row, int end, int last) {
            Scissor({column * tile, row * tile, std::min(end * tile, width), std::min(last * tile, height)});
            Cover();
        });
        glEnable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }
    DrawMasks(list, pass);
}

void GlDevice::UseLightMapProgram(const CameraPass& pass) {
    lightMap.Begin(pass.lightMapWidth, pass.lightMapHeight);
    lightSum.BindTexture(pictureUnit, false);
    lightMapProgram.Use();
    lightMapProgram.Set("ambient", pass.ambient.r, pass.ambient.g, pass.ambient.b, pass.vignette);
    lightMapProgram.Set("source", -1, -1, 2, 2);
    glDisable(GL_BLEND);
}

void GlDevice::DrawMasks(const DrawList& list, const CameraPass& pass) {
    glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ONE, GL_ONE);
    maskProgram.Use();
    SetView(maskProgram, pass.area);
    for (const auto& batch : list.Batches(pass.masks)) {
        const Vec2 texel = TexelSize(*batch.texture);
        maskProgram.Set("texelSize", texel.x, texel.y);
        BindTexture(pictureUnit, *batch.texture);
        DrawQuads(batch);
    }
    BlendPremultiplied();
    lightMap.BindTexture(lightMapUnit, false);
}
