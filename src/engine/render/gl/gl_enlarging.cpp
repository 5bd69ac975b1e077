// The canvas enlarged onto the screen, blurred where a pass asks, and the hurt border's edges painted with it.
#include "engine/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_device_parts.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/render_frame.h"
#include "engine/render/screen.h"

using namespace gl_device_parts;

const GlTarget& GlDevice::BlurCanvas(const CameraPass& pass) {
    BlurInto(blurred[0], canvas, pass, {1, 0});
    BlurInto(blurred[1], blurred[0], pass, {0, 1});
    return blurred[1];
}

void GlDevice::BlurInto(GlTarget& target, const GlTarget& source, const CameraPass& pass, Vec2 direction) {
    constexpr float tapsEachSide = 4;
    target.Begin(pass.lightMapWidth, pass.lightMapHeight);
    source.BindTexture(pictureUnit, true);
    const float stride = pass.blurRadius * source.Width() / pass.area.width / tapsEachSide;
    blurProgram.Use();
    blurProgram.Set("source", 0, 0, source.Width(), source.Height());
    blurProgram.Set("texelSize", source.TexelWidth(), source.TexelHeight(), source.Width(), source.Height());
    blurProgram.Set("stride", direction.x * stride, direction.y * stride);
    Cover();
}

void GlDevice::Enlarge(const GlTarget& source, const CameraPass& pass, const Surface& screen) {
    Select(screen);
    const float perUnit = source.Width() / pass.area.width;
    const float sharpness = Sharpness(pass, perUnit);
    // At a whole number of screen pixels to one of the canvas, each screen pixel takes the one that it lies in, as it
    // would have been drawn straight to the screen; between them, the pixels that straddle a border are blended.
    const bool whole = EnlargesWhole(pass, sharpness);
    if (whole && enlargesOnProcessor) return EnlargeOnProcessor(source, pass, screen);
    if (whole && &pass == foldedOver) return PaintFolded(*foldedList, source, pass, screen);
    source.BindTexture(pictureUnit, !whole);
    const GlProgram& program = whole ? enlargeWholeProgram : enlargeProgram;
    program.Use();
    program.Set("source", (pass.view.x - pass.area.x) * perUnit, (pass.view.y - pass.area.y) * perUnit,
                pass.view.width * perUnit, pass.view.height * perUnit);
    program.Set("texelSize", source.TexelWidth(), source.TexelHeight(), sharpness);
    glDisable(GL_BLEND);
    if (whole) {
        glBindVertexArray(emptyLayout);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(quadLayout);
    } else {
        Cover();
    }
    glEnable(GL_BLEND);
}

void GlDevice::ChooseFolded(const DrawList& list, const std::vector<CameraPass>& passes, DrawList::Section overlay) {
    folded.clear();
    foldedOver = nullptr;
    foldedList = &list;
    const Rect whole{0, 0, Screen::Size().x, Screen::Size().y};
    if (passes.empty()) return;
    const CameraPass& pass = passes.front();
    // An enlarging copied from the processor paints no quad.
    if (pass.canvasScale <= 0 || !(pass.viewport == whole) || enlargesOnProcessor) return;
    const float perUnit = static_cast<float>(pass.lightMapWidth * pass.canvasScale) / pass.area.width;
    if (!EnlargesWhole(pass, Sharpness(pass, perUnit))) return;
    const auto overlayDraws = DrawsOf(overlay);
    if (std::none_of(overlayDraws.begin(), overlayDraws.end(), [](const PlannedDraw& draw) { return draw.striped; }))
        return;
    // What is painted between the enlarging and the striped quads: the fine section straight on the screen, the other
    // passes' viewports, and the screen's canvases' quads before them.
    std::vector<TexelBox> between;
    // Quads drawn straight on the screen, a pixel round them.
    const auto take = [&](const CameraPass& each, DrawList::Section section) {
        const Vec2 scale{each.viewport.width / each.view.width, each.viewport.height / each.view.height};
        const Vec2 offset{each.viewport.x - each.view.x * scale.x, each.viewport.y - each.view.y * scale.y};
        for (const DrawList::Batch& batch : list.Batches(section)) {
            for (size_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
                const TexelBox box = PixelsUnder(list, quad, scale, offset);
                between.push_back({box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1});
            }
        }
    };
    take(pass, pass.fine);
    for (size_t later = 1; later < passes.size(); ++later) {
        const CameraPass& each = passes[later];
        // A pass that clears its viewport, or enlarges a canvas over it, paints all of it.
        if (each.clearColor.a > 0 || each.canvasScale > 0) {
            const Rect& area = each.viewport;
            between.push_back({static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                               static_cast<int>(std::ceil(area.x + area.width)),
                               static_cast<int>(std::ceil(area.y + area.height))});
        } else {
            take(each, each.world);
            take(each, each.fine);
        }
    }
    for (const PlannedDraw& draw : overlayDraws) {
        for (uint32_t index = draw.firstIndex; index < draw.firstIndex + draw.indexCount; index += quadIndices) {
            const uint32_t quad = drawIndices[index] / 4;
            const TexelBox box = PixelsUnder(list, quad, {1, 1}, {0, 0});
            if (draw.striped && OnWholePixels(list, quad) &&
                std::none_of(between.begin(), between.end(),
                             [&](const TexelBox& each) { return Overlap(each, box); })) {
                folded.push_back({quad, draw.batch->texture});
            }
            between.push_back(box);
        }
    }
    if (!folded.empty()) foldedOver = &pass;
}

namespace {

// Along one axis, the canvas pixel that a screen pixel's centre lies in, as the enlarging program's sampler finds it:
// the canvas's first pixels from the view's edge, and how many a screen pixel spans.
struct CanvasAxis {
    float from, across;
    int limit;

    int PixelUnder(int pixel) const {
        const float at = from + (static_cast<float>(pixel) + 0.5f) * across;
        return std::clamp(static_cast<int>(std::floor(at)), 0, limit - 1);
    }
};

// A run of up to this many screen columns is written whole, past its end, where the next run or row then writes.
constexpr int shortRun = 4;

// A row of the screen from one of the canvas: each canvas column of `columns` as many times as it shows, red and blue
// changing places, opaque.
void EnlargeRow(const uint32_t* canvasRow, std::span<const std::pair<int, int>> columns, uint32_t* line) {
    for (const auto& [column, count] : columns) {
        const uint32_t from = canvasRow[column];
        const uint32_t pixel = 0xff000000u | (from & 0xff00u) | (from & 0xffu) << 16 | (from >> 16 & 0xffu);
        if (count <= shortRun) {
            std::fill_n(line, shortRun, pixel);
        } else {
            std::fill_n(line, count, pixel);
        }
        line += count;
    }
}

}  // namespace

void GlDevice::EnlargeOnProcessor(const GlTarget& source, const CameraPass& pass, const Surface& screen) {
    const int left = Whole(pass.viewport.x), bottom = Whole(pass.viewport.y);
    const int width = Whole(pass.viewport.width), height = Whole(pass.viewport.height);
    const auto canvasWidth = static_cast<int>(source.Width()), canvasHeight = static_cast<int>(source.Height());
    if (width <= 0 || height <= 0) return;
    const float perUnit = source.Width() / pass.area.width;
    const CanvasAxis across{(pass.view.x - pass.area.x) * perUnit, pass.view.width * perUnit / pass.viewport.width,
                            canvasWidth};
    const CanvasAxis up{(pass.view.y - pass.area.y) * perUnit, pass.view.height * perUnit / pass.viewport.height,
                        canvasHeight};
    // Each canvas column that the viewport shows, and how many of its columns show it.
    enlargedColumns.clear();
    for (int column = 0; column < width; ++column) {
        const int from = across.PixelUnder(column);
        if (enlargedColumns.empty() || enlargedColumns.back().first != from) enlargedColumns.push_back({from, 0});
        ++enlargedColumns.back().second;
    }
    // A band of rows at a time, from the viewport's top down: the rows of the canvas that it shows are read back, and
    // its picture's first row is its top, in the window's order of rows, so that it is copied upside down. A software
    // renderer's window, which keeps its top row first, then takes the picture's rows as they lie.
    constexpr int bandRows = 32;
    enlarged.Begin(width, std::min(bandRows, height));
    enlargedRows.resize(static_cast<size_t>(width) * static_cast<size_t>(std::min(bandRows, height)) + shortRun);
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const int highest = up.PixelUnder(height - 1 - top);
        const int lowest = up.PixelUnder(height - top - rows);
        canvasPixels.resize(static_cast<size_t>(canvasWidth) * static_cast<size_t>(highest - lowest + 1));
        glBindFramebuffer(GL_FRAMEBUFFER, source.Framebuffer());
        glReadPixels(0, lowest, canvasWidth, highest - lowest + 1, GL_RGBA, GL_UNSIGNED_BYTE, canvasPixels.data());
        int last = -1;
        for (int row = 0; row < rows; ++row) {
            uint32_t* line = &enlargedRows[static_cast<size_t>(row) * static_cast<size_t>(width)];
            const int from = up.PixelUnder(height - 1 - top - row);
            if (from == last) {
                std::copy_n(line - width, width, line);
                continue;
            }
            last = from;
            EnlargeRow(&canvasPixels[static_cast<size_t>((from - lowest) * canvasWidth)], enlargedColumns, line);
        }
        enlarged.Write(0, width, rows, enlargedRows.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, enlarged.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen.framebuffer);
        const int bandTop = bottom + height - top;
        glBlitFramebuffer(0, rows, width, 0, left, bandTop - rows, left + width, bandTop, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    Select(screen);
}

bool GlDevice::Folded(uint32_t quad) const {
    return std::any_of(folded.begin(), folded.end(), [quad](const FoldedQuad& each) { return each.quad == quad; });
}

void GlDevice::PaintFolded(const DrawList& list, const GlTarget& source, const CameraPass& pass,
                           const Surface& screen) {
    const float perUnit = source.Width() / pass.area.width;
    const std::array<float, 4> rectangle{(pass.view.x - pass.area.x) * perUnit, (pass.view.y - pass.area.y) * perUnit,
                                         pass.view.width * perUnit, pass.view.height * perUnit};
    source.BindTexture(pictureUnit, false);
    glDisable(GL_BLEND);
    // The rest of the screen as the enlarging paints it whole: its one rectangle, cut by scissors round the quads.
    std::vector<TexelBox> boxes, rest;
    for (const FoldedQuad& each : folded) boxes.push_back(PixelsUnder(list, each.quad, {1, 1}, {0, 0}));
    Uncovered({Whole(pass.viewport.x), Whole(pass.viewport.y), Whole(pass.viewport.x + pass.viewport.width),
               Whole(pass.viewport.y + pass.viewport.height)},
              boxes, rest);
    enlargeWholeProgram.Use();
    enlargeWholeProgram.Set("source", rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
    enlargeWholeProgram.Set("texelSize", source.TexelWidth(), source.TexelHeight());
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyLayout);
    for (const TexelBox& box : rest) {
        Scissor(box);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(quadLayout);
    glDisable(GL_SCISSOR_TEST);
    // The quads, each run's colour over the canvas's pixels as the target would blend it.
    source.BindTexture(canvasUnit, false);
    foldedProgram.Use();
    // The screen's canvases' quads are in its pixels, which the viewport spans.
    SetView(foldedProgram, screen.viewport);
    foldedProgram.Set("enlarged", rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
    foldedProgram.Set("canvasTexel", source.TexelWidth(), source.TexelHeight());
    for (const auto& [quad, picture] : folded) {
        const Vec2 texel = TexelSize(*picture);
        foldedProgram.Set("texelSize", texel.x, texel.y, 1, 1);
        BindTexture(pictureUnit, *picture);
        DrawQuads({picture, nullptr, DrawList::Shading::Plain, quad, 1});
    }
    glEnable(GL_BLEND);
}
