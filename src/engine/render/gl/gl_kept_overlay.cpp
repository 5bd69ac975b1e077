// The interface kept as a picture while it stands still, laid over the screen in place of its quads.
#include "engine/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_device_parts.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

using namespace gl_device_parts;

namespace {

// Tiles of the screen that the picture is laid over, in pixels on a side: two of the software rasterizer's blocks. With
// one driver thread, a crowded fight's interface took 1.05 ms laid over tiles of 16, 0.82 to 0.93 over tiles of 8 or 4.
constexpr int keptTile = 8;
// More quads drawn as they are than this, and the interface is drawn as it is.
constexpr size_t mostDrawn = 32;

void Mix(uint64_t& print, const void* bytes, size_t size) {
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) print = (print ^ byte[i]) * 1099511628211ull;
}

template <class T>
void Mix(uint64_t& print, const T& value) {
    Mix(print, &value, sizeof(value));
}

bool ReadsLightMap(const DrawList::Style& style) { return style.lit != 0 || style.masked != 0; }

// Which of the batches' quads are drawn as they are (`drawn`, from the first quad): those that read the light map, and
// those after them that reach their pixels. And of the rest, all that makes their pixels as one number: corners,
// texels, colours, styles, and each picture and palette with its changes. None where a picture is painted, or where
// more than mostDrawn are drawn.
std::optional<uint64_t> PrintOfKept(const DrawList& list, std::span<const DrawList::Batch> batches,
                                    std::vector<uint8_t>& drawn) {
    const uint32_t firstQuad = batches.front().firstQuad;
    drawn.assign(batches.back().firstQuad + batches.back().quadCount - firstQuad, 0);
    std::vector<TexelBox> drawnBoxes;
    uint64_t print = 14695981039346656037ull;
    Mix(print, Screen::Size());
    for (const DrawList::Batch& batch : batches) {
        if (batch.texture->Painted()) return std::nullopt;
        bool mixed = false;
        for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
            const DrawList::Style style = list.StyleOf(quad);
            const TexelBox box = PixelsUnder(list, quad, {1, 1}, {0, 0});
            const TexelBox reach{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
            if (ReadsLightMap(style) || std::any_of(drawnBoxes.begin(), drawnBoxes.end(),
                                                    [&](const TexelBox& each) { return Overlap(each, reach); })) {
                drawn[quad - firstQuad] = 1;
                drawnBoxes.push_back(reach);
                continue;
            }
            if (!mixed) {
                for (const Texture* picture : {batch.texture, batch.palette}) {
                    Mix(print, picture);
                    if (!picture) continue;
                    Mix(print, picture->Changes());
                    Mix(print, picture->Size());
                }
                Mix(print, batch.shading);
                mixed = true;
            }
            Mix(print, quad - firstQuad);
            Mix(print, style);
            Mix(print, list.Corners(quad));
        }
    }
    if (drawnBoxes.size() > mostDrawn) return std::nullopt;
    return print;
}

// The runs of the tiles reached, `columns` to a row, along each row, each joined to a run as wide above it.
std::vector<TexelBox> RunsOf(const std::vector<uint8_t>& reached, int columns, int rows) {
    std::vector<TexelBox> boxes;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns;) {
            if (!reached[static_cast<size_t>(y * columns + x)]) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < columns && reached[static_cast<size_t>(y * columns + end)]) ++end;
            const auto above = std::find_if(boxes.begin(), boxes.end(), [&](const TexelBox& each) {
                return each.y1 == y && each.x0 == x && each.x1 == end;
            });
            if (above != boxes.end()) {
                above->y1 = y + 1;
            } else {
                boxes.push_back({x, y, end, y + 1});
            }
            x = end;
        }
    }
    return boxes;
}

// The two triangles over a run of tiles, in pixels of a screen `width` by `height`.
void AddCorners(const TexelBox& box, int width, int height, std::vector<float>& points) {
    const auto at = [](int tiles, int limit) { return static_cast<float>(std::min(tiles * keptTile, limit)); };
    const float x0 = at(box.x0, width), y0 = at(box.y0, height), x1 = at(box.x1, width), y1 = at(box.y1, height);
    points.insert(points.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
}

}  // namespace

std::pair<DrawList::Section, DrawList::Section> GlDevice::SplitOverlay(const DrawList& list,
                                                                       DrawList::Section overlay) {
    const auto batches = list.Batches(overlay);
    uint32_t under = 0;
    for (uint32_t at = 0; at < batches.size(); ++at) {
        if (batches[at].hasStripes) under = at + 1;
    }
    return {{overlay.firstBatch, under}, {overlay.firstBatch + under, overlay.batchCount - under}};
}

void GlDevice::PlanKeptOverlay(const DrawList& list, DrawList::Section kept) {
    KeptOverlay& overlay = keptOverlay;
    overlay.laid = overlay.due = false;
    overlay.print = 0;
    const auto batches = list.Batches(kept);
    if (batches.empty() || batches.front().texture->Painted()) {
        overlay.last = 0;
        return;
    }
    const uint32_t firstQuad = batches.front().firstQuad;
    const std::optional<uint64_t> made = PrintOfKept(list, batches, overlay.drawn);
    if (!made) {
        overlay.last = 0;
        return;
    }
    const uint64_t print = std::max<uint64_t>(*made, 1);
    if (print != overlay.shown) {
        // What changes from frame to frame is drawn as it is.
        const bool stood = print == overlay.last;
        overlay.last = print;
        if (!stood) return;
        overlay.due = true;
    }
    overlay.print = print;
    overlay.laid = true;
    const QuadFilter keptQuads{overlay.drawn, firstQuad, 0}, drawnQuads{overlay.drawn, firstQuad, 1};
    if (overlay.due) overlay.keptDraws = PlanDraws(list, kept, 1, true, &keptQuads);
    overlay.drawnDraws = PlanDraws(list, kept, 1, true, &drawnQuads);
}

void GlDevice::KeepOverlay(const DrawList& list) {
    KeptOverlay& overlay = keptOverlay;
    if (!overlay.due) return;
    const int width = Whole(Screen::Size().x), height = Whole(Screen::Size().y);
    const Rect whole{0, 0, Screen::Size().x, Screen::Size().y};
    overlay.picture.Begin(width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto [first, end] = overlay.keptDraws;
    const auto kept = std::span(draws).subspan(first, end - first);
    PaintDraws(kept, {overlay.picture.Framebuffer(), whole, whole}, whole);
    overlay.shown = overlay.print;
    // The tiles that its quads reach, and the runs of them that it is laid over.
    const int columns = (width + keptTile - 1) / keptTile, rows = (height + keptTile - 1) / keptTile;
    std::vector<uint8_t> reached(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (const PlannedDraw& draw : kept) {
        for (uint32_t index = draw.firstIndex; index < draw.firstIndex + draw.indexCount; index += quadIndices) {
            const TexelBox box = PixelsUnder(list, drawIndices[index] / 4, {1, 1}, {0, 0});
            const int x0 = std::clamp(box.x0 / keptTile, 0, columns);
            const int x1 = std::clamp((box.x1 + keptTile - 1) / keptTile, 0, columns);
            const int y0 = std::clamp(box.y0 / keptTile, 0, rows);
            const int y1 = std::clamp((box.y1 + keptTile - 1) / keptTile, 0, rows);
            for (int y = y0; y < y1; ++y) {
                std::fill(reached.begin() + y * columns + x0, reached.begin() + y * columns + std::max(x0, x1), 1);
            }
        }
    }
    overlay.points.clear();
    for (const TexelBox& box : RunsOf(reached, columns, rows)) AddCorners(box, width, height, overlay.points);
    glBindBuffer(GL_ARRAY_BUFFER, overlay.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.points.size() * sizeof(float)), overlay.points.data(),
                 GL_STATIC_DRAW);
}

void GlDevice::PaintKeptOverlay(DrawList::Section kept, const Surface& screen) {
    KeptOverlay& overlay = keptOverlay;
    if (!overlay.laid) return PaintSection(kept, screen, screen.viewport);
    Select(screen);
    overlay.picture.BindTexture(pictureUnit, false);
    keptProgram.Use();
    SetView(keptProgram, screen.view);
    keptProgram.Set("texelSize", overlay.picture.TexelWidth(), overlay.picture.TexelHeight());
    glBindVertexArray(overlay.layout);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay.points.size() / 2));
    glBindVertexArray(quadLayout);
    const auto [first, end] = overlay.drawnDraws;
    PaintDraws(std::span(draws).subspan(first, end - first), screen, screen.viewport);
}
