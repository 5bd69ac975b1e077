#include "engine/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/heap_pages.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/render_frame.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

#include "engine/render/gl/gl_device_parts.h"

using namespace gl_device_parts;

namespace {

// Whether each of the quads is white at every corner and wholly lit, neither adding nor masked.
bool WhiteAndLit(const DrawList& list, uint32_t first, uint32_t count) {
    constexpr auto one = static_cast<uint16_t>(DrawList::colorOne);
    constexpr std::array<uint16_t, 4> white{one, one, one, one};
    for (uint32_t quad = first; quad < first + count; ++quad) {
        const DrawList::Style style = list.StyleOf(quad);
        if (style.lit != 255 || style.additive != 0 || style.masked != 0) return false;
        for (const DrawList::Vertex& corner : list.Corners(quad)) {
            if (corner.color != white) return false;
        }
    }
    return true;
}

}  // namespace

GlDevice::GlDevice()
    : quadPrograms{QuadProgram(""), QuadProgram("#define LIT\n"), QuadProgram("#define LIT\n#define RECOLORED\n"),
                   QuadProgram("#define LIT\n#define RECOLORED\n#define FULL\n")},
      paintedProgram(QuadProgram("#define LIT\n#define PAINTED\n")),
      whiteLitProgram(QuadProgram("#define LIT\n#define PAINTED\n#define WHITE_LIT\n")),
      numberedProgram(QuadProgram("#define LIT\n#define PAINTED\n#define NUMBERED\n")),
      stripedProgram(QuadProgram("#define STRIPED\n", shaders::stripedFragment)),
      foldedProgram(QuadProgram("#define STRIPED\n#define FOLDED\n", shaders::stripedFragment)),
      lightProgram("", shaders::quadVertex, shaders::lightFragment,
                   {{"entries", entryUnit},
                    {"blocks", blockUnit},
                    {"looks", lookUnit},
                    {"styles", styleUnit},
                    {"looseQuads", looseUnit}}),
      maskProgram("", shaders::quadVertex, shaders::maskFragment,
                  {{"picture", pictureUnit},
                   {"entries", entryUnit},
                   {"blocks", blockUnit},
                   {"looks", lookUnit},
                   {"styles", styleUnit},
                   {"looseQuads", looseUnit}}),
      fillProgram("", shaders::coverVertex, shaders::fillFragment, {}),
      lightMapProgram("", shaders::coverVertex, shaders::lightMapFragment, {{"lightSum", pictureUnit}}),
      enlargeProgram("", shaders::coverVertex, shaders::enlargeFragment, {{"picture", pictureUnit}}),
      enlargeWholeProgram("", shaders::rectangleVertex, shaders::enlargeWholeFragment, {{"picture", pictureUnit}}),
      blurProgram("", shaders::coverVertex, shaders::blurFragment, {{"picture", pictureUnit}}),
      keptProgram("", shaders::keptVertex, shaders::keptFragment, {{"picture", pictureUnit}}) {
    static unsigned devicesMade = 0;
    Texture::liveDevice = ++devicesMade;
    glGenVertexArrays(1, &emptyLayout);
    glGenVertexArrays(1, &quadLayout);
    glGenBuffers(1, &indexBuffer);
    glGenVertexArrays(1, &drawLayout);
    glGenBuffers(1, &drawIndexBuffer);
    glBindVertexArray(drawLayout);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, drawIndexBuffer);
    // The quads have no vertices: the vertex shader fetches each corner's from these, by its number.
    tables = {{{entryUnit, true}, {blockUnit, false}, {lookUnit, false}, {styleUnit, true}, {looseUnit, true}}};
    for (Table& table : tables) {
        glGenTextures(1, &table.texture);
        // A row from the start, so that each is whole before anything is drawn.
        const uint32_t nothing[4]{};
        Upload(table, nothing, 1);
        SetGlSampling(false);
    }
    // The kept interface's rectangles are the one drawing that has vertices: their corners in pixels.
    glGenVertexArrays(1, &keptOverlay.layout);
    glGenBuffers(1, &keptOverlay.buffer);
    glBindVertexArray(keptOverlay.layout);
    glBindBuffer(GL_ARRAY_BUFFER, keptOverlay.buffer);
    const float nowhere[6]{};
    glBufferData(GL_ARRAY_BUFFER, sizeof(nowhere), nowhere, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(quadLayout);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    BlendPremultiplied();
    // Every program is built: what the driver keeps for compiling more (the language's built-in functions, some
    // megabytes in a software driver) goes.
    glReleaseShaderCompiler();

    // A renderer that draws on the processor, with pictures of its window's layout.
    const auto text = [](GLenum name) {
        const auto* chars = reinterpret_cast<const char*>(glGetString(name));
        return std::string_view(chars ? chars : "");
    };
    enlargesOnProcessor = mayEnlargeOnProcessor && text(GL_RENDERER).find("llvmpipe") != std::string_view::npos &&
                          text(GL_EXTENSIONS).find("GL_EXT_texture_format_BGRA8888") != std::string_view::npos;
}

GlDevice::~GlDevice() {
    // The context takes the textures' copies with it; the next device makes its own.
    Texture::liveDevice = 0;
    Texture::OrphanedCopies().clear();
    for (const Table& table : tables) glDeleteTextures(1, &table.texture);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &drawIndexBuffer);
    glDeleteVertexArrays(1, &drawLayout);
    glDeleteVertexArrays(1, &quadLayout);
    glDeleteVertexArrays(1, &emptyLayout);
    glDeleteBuffers(1, &keptOverlay.buffer);
    glDeleteVertexArrays(1, &keptOverlay.layout);
}

void GlDevice::Draw(const RenderFrame& frame) {
    Paint(frame, 0);
    // A frame that brought a new picture to the device has done enough; the programs, and then the pictures that are to
    // be drawn, can wait for a quieter one.
    if (texturesMade == 0 && !WarmUpNext(frame)) TakeNextExpected();
}

namespace {

// What WarmUpNext draws in one frame: a target's program, or the quads' program of one kind.
struct WarmUpStep {
    enum { Lights, LightMap, Masks, Fill, Quads, Kept } target;
    DrawList::Shading shading = DrawList::Shading::Plain;
    bool tall = false;        // Its picture a power of two wide only.
    bool oddPalette = false;  // Its palette a power of two on neither side.
    bool painted = false;     // A painted picture's program.
    bool striped = false;     // The striped quads' program.
    bool folded = false;      // Over the enlarged canvas.
    bool whiteLit = false;    // A painted picture's whose quads are white and wholly lit.
    bool numbered = false;    // A painted picture's kept as the numbers of its colours.
};

constexpr WarmUpStep warmUpOrder[] = {
    {WarmUpStep::Lights},
    {WarmUpStep::LightMap},
    {WarmUpStep::Masks, DrawList::Shading::Plain, true},
    {WarmUpStep::Fill},
    {WarmUpStep::Quads, DrawList::Shading::Plain},
    {WarmUpStep::Quads, DrawList::Shading::Lit},
    {WarmUpStep::Quads, DrawList::Shading::Lit, true},
    {WarmUpStep::Quads, DrawList::Shading::Recolored, true},
    {WarmUpStep::Quads, DrawList::Shading::Recolored, true, true},
    {WarmUpStep::Quads, DrawList::Shading::Full, true},
    {WarmUpStep::Quads, DrawList::Shading::Lit, false, false, true},
    {WarmUpStep::Quads, DrawList::Shading::Lit, false, false, true, false, false, true},
    {WarmUpStep::Quads, DrawList::Shading::Lit, false, false, true, false, false, false, true},
    {WarmUpStep::Quads, DrawList::Shading::Plain, true, false, false, true},
    {WarmUpStep::Quads, DrawList::Shading::Plain, true, false, false, true, true},
    {WarmUpStep::Kept}};

}  // namespace

// A driver may put off building a program for the state that it is drawn in until its first draw in that state: a
// software renderer took 6 to 10 ms for each where an earlier run had built it, and 30 to 350 ms where none had. The
// title draws few of them, so the first scene that was lit, masked and recoloured met them all in one frame. Each is
// drawn here once ahead, as a pass draws it and on the window's back buffer, with pictures and palettes of each kind of
// size that the game's have (a power of two on both sides, as a tile set's or the actors' palette; on the width alone,
// as a page of sprites'; on neither, as the torches' palette), since a driver may build a program apart for each. The
// scissor keeps every pixel as it was.
bool GlDevice::WarmUpNext(const RenderFrame& frame) {
    using Step = WarmUpStep;
    static_assert(std::size(warmUpOrder) == warmUpSteps);
    const DrawList& list = frame.List();
    if (warmedUp == std::size(warmUpOrder) || frame.Passes().empty() || list.QuadCount() == 0) return false;
    const Step& step = warmUpOrder[warmedUp++];
    const CameraPass& pass = frame.Passes().front();
    static const Texture tallPicture(2, 3), oddPalette(3, 3),
        numbers(3, 3, Texture::Painter{.paint = [](const void*, int, DrawList&) {}, .fewColours = true});
    const DrawList::Batch quad{step.tall ? &tallPicture : &Texture::White(), nullptr, step.shading, 0, 1};
    const Rect whole{0, 0, Screen::Size().x, Screen::Size().y};

    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    switch (step.target) {
        case Step::Lights:
            lightSum.Begin(pass.lightMapWidth, pass.lightMapHeight);
            lightProgram.Use();
            DrawQuads(quad);
            break;
        case Step::LightMap:
            lightMap.Begin(pass.lightMapWidth, pass.lightMapHeight);
            lightSum.BindTexture(pictureUnit, false);
            lightMapProgram.Use();
            glDisable(GL_BLEND);
            Cover();
            glEnable(GL_BLEND);
            break;
        case Step::Masks:
            lightMap.Begin(pass.lightMapWidth, pass.lightMapHeight);
            glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ONE, GL_ONE);
            maskProgram.Use();
            BindTexture(pictureUnit, *quad.texture);
            DrawQuads(quad);
            BlendPremultiplied();
            break;
        case Step::Fill:
            Select({0, whole, whole});
            fillProgram.Use();
            Cover();
            break;
        case Step::Kept:
            Select({0, whole, whole});
            keptProgram.Use();
            BindTexture(pictureUnit, oddPalette);
            glBindVertexArray(keptOverlay.layout);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(quadLayout);
            break;
        case Step::Quads:
            // Numbers of half a byte each, in a picture of no power of two, as a blast's page; painted first.
            if (step.numbered) {
                takingAhead = true;
                BindTexture(pictureUnit, numbers);
                takingAhead = false;
            }
            Select({0, whole, whole});
            lightMap.BindTexture(lightMapUnit, false);
            (step.numbered   ? numberedProgram
             : step.whiteLit ? whiteLitProgram
             : step.painted  ? paintedProgram
             : step.folded   ? foldedProgram
             : step.striped  ? stripedProgram
                             : quadPrograms[static_cast<size_t>(step.shading)])
                .Use();
            // A canvas is a picture of no power of two, as this one is.
            if (step.folded) {
                BindTexture(canvasUnit, tallPicture);
                glDisable(GL_BLEND);
            }
            BindTexture(paletteUnit, step.oddPalette ? oddPalette : Texture::White());
            if (step.numbered) glBindTexture(GL_TEXTURE_2D, numbers.deviceCopy.colours);
            BindTexture(pictureUnit, step.numbered ? numbers : *quad.texture);
            DrawQuads(quad);
            glEnable(GL_BLEND);
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
}

void GlDevice::Capture(const RenderFrame& frame, Texture& picture) {
    const int width = picture.Width();
    const int height = picture.Height();
    capture.Begin(width, height);
    Paint(frame, capture.Framebuffer());

    const int stride = width * 4;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(stride) * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.Write(0, 0, width, height, bottomUp.data() + bottomUp.size() - stride, -stride);
}

void GlDevice::Paint(const RenderFrame& frame, unsigned framebuffer) {
    texturesMade = 0;
    // Of the last frame: the pictures painted before the quads are chosen fold none.
    folded.clear();
    foldedOver = nullptr;
    auto& orphans = Texture::OrphanedCopies();
    glDeleteTextures(static_cast<GLsizei>(orphans.size()), orphans.data());
    orphans.clear();

    const DrawList& list = frame.List();
    const Rect whole{0, 0, Screen::Size().x, Screen::Size().y};
    const Surface screen{framebuffer, whole, whole};
    const auto& passes = frame.Passes();
    const bool covered = !passes.empty() && passes.front().viewport == whole && passes.front().clearColor.a >= 1;
    if (!covered) PaintBackground({0, 0, 0, 1}, screen);

    // The screen's canvases read the map of the last camera that paints one for its own quads.
    const DrawList::Section overlay = frame.Overlay();
    // A driver writes into a picture that the frame's draws have read from only once it has finished them: what the
    // frame shows of each picture is taken before its first draw, and a painted picture is painted then, its quads
    // sent before the frame's.
    const auto take = [&](DrawList::Section section) {
        for (const DrawList::Batch& batch : list.Batches(section)) {
            BindTexture(pictureUnit, *batch.texture);
            HoldRowsOf(list, batch);
        }
    };
    for (const CameraPass& pass : passes) {
        take(pass.masks);
        take(pass.world);
        take(pass.fine);
    }
    take(overlay);
    Upload(list);
    ForgetPlannedDraws();
    for (const CameraPass& pass : passes) {
        // The world is drawn on the canvas, or straight to the screen.
        const float canvasPixels = static_cast<float>(pass.lightMapWidth * pass.canvasScale);
        const float screenPixel = pass.view.width / pass.viewport.width;
        PlanDraws(list, pass.world, pass.canvasScale > 0 ? pass.area.width / canvasPixels : screenPixel);
        PlanDraws(list, pass.fine, screenPixel);
    }
    const auto [underKept, kept] = SplitOverlay(list, overlay);
    PlanDraws(list, underKept, 1, true);
    PlanDraws(list, kept, 1, true);
    PlanKeptOverlay(list, kept);
    SendPlannedDraws();
    ChooseFolded(list, passes, underKept);
    KeepOverlay(list);

    const auto reader = std::find_if(passes.rbegin(), passes.rend(), [&](const CameraPass& pass) {
        return NeedsLightMap(list, pass.world) || NeedsLightMap(list, pass.fine);
    });
    for (const CameraPass& pass : passes)
        PaintPass(list, pass, framebuffer, reader != passes.rend() && &pass == &*reader ? &overlay : nullptr);

    PaintSection(underKept, screen, whole);
    PaintKeptOverlay(kept, screen);
}

void GlDevice::Upload(const DrawList& list) {
    const size_t quads = list.QuadCount();
    Upload(tables[0], list.Entries().data(), list.Entries().size_bytes() / texelBytes);
    Upload(tables[1], list.Blocks().data(), list.Blocks().size_bytes() / sizeof(uint32_t));
    Upload(tables[2], list.Looks().data(), quads);
    Upload(tables[3], list.Styles().data(), list.Styles().size_bytes() / texelBytes);
    Upload(tables[4], list.LooseQuads().data(), list.LooseQuads().size_bytes() / texelBytes);

    if (quads <= indexedQuads) return;
    indexedQuads = std::bit_ceil(quads);
    std::vector<GLuint> indices;
    indices.reserve(indexedQuads * indicesPerQuad);
    for (GLuint first = 0; first < indexedQuads * 4; first += 4) {
        for (const GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + corner);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
}

void GlDevice::ForgetPlannedDraws() {
    drawIndices.clear();
    draws.clear();
    plannedSections.clear();
}

void GlDevice::SendPlannedDraws() {
    glBindVertexArray(drawLayout);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawIndices.size() * sizeof(GLuint)),
                 drawIndices.data(), GL_STREAM_DRAW);
    glBindVertexArray(quadLayout);
}

const GlProgram& GlDevice::ProgramOf(const DrawList::Batch& batch, DrawList::Shading shading, bool striped,
                                     bool whiteLit) const {
    if (batch.texture->Painted()) {
        return batch.texture->deviceCopy.colours ? numberedProgram : whiteLit ? whiteLitProgram : paintedProgram;
    }
    return striped ? stripedProgram : quadPrograms[static_cast<size_t>(shading)];
}

// How far a draw's pixels reach past its bounds, and so whether two draws' bounds overlap: they are apart only by more
// than a pixel, so that no pixel that one reaches lies in the other's. On the pixels' grid, a pixel is painted only
// where its centre lies within a quad, or within a sliver of its edge that the corners' rounding may carry over it: the
// pieces of a sliced image, which meet along the pixels' edges, share none.
struct GlDevice::PixelReach {
    float pixel;
    bool onPixelGrid;

    bool Overlap(const Rect& a, const Rect& b) const {
        if (!onPixelGrid) {
            return a.x < b.x + b.width + pixel && b.x < a.x + a.width + pixel && a.y < b.y + b.height + pixel &&
                   b.y < a.y + a.height + pixel;
        }
        constexpr float sliver = 1.0f / 64;
        const auto first = [](float low) { return std::ceil(low - 0.5f - sliver); };
        const auto last = [](float high) { return std::floor(high - 0.5f + sliver); };
        return first(a.x) <= last(b.x + b.width) && first(b.x) <= last(a.x + a.width) &&
               first(a.y) <= last(b.y + b.height) && first(b.y) <= last(a.y + a.height);
    }
};

std::pair<uint32_t, uint32_t> GlDevice::PlanDraws(const DrawList& list, DrawList::Section section, float pixel,
                                                  bool onPixelGrid, const QuadFilter* filter) {
    const auto batches = list.Batches(section);
    const PixelReach reach{pixel, onPixelGrid};
    joinedCount = 0;
    for (const DrawList::Batch& batch : batches) JoinRunsOf(list, batch, reach, filter);
    const auto firstDraw = static_cast<uint32_t>(draws.size());
    WriteJoinedDraws();
    const auto end = static_cast<uint32_t>(draws.size());
    if (!batches.empty() && !filter) plannedSections.push_back({section.firstBatch, firstDraw, end});
    return {firstDraw, end};
}

void GlDevice::JoinRunsOf(const DrawList& list, const DrawList::Batch& batch, const PixelReach& reach,
                          const QuadFilter* filter) {
    using enum DrawList::Shading;
    if (batch.shading != Full && !batch.hasStripes && !filter) {
        if (batch.quadCount > 0) JoinRun(list, batch, batch.shading, false, batch.firstQuad, batch.quadCount, reach);
        return;
    }
    // Most quads of a batch that some outlined figure made Full have no ring of their own, and striped quads have a
    // program of their own.
    enum Kind { Other, Ringed, Striped, LeftOut };
    const auto kind = [&](uint32_t quad) {
        if (filter && !filter->Takes(quad)) return LeftOut;
        if (batch.hasStripes && list.Striped(quad)) return Striped;
        return batch.shading == Full && list.RingedOrEroded(quad) ? Ringed : Other;
    };
    const uint32_t end = batch.firstQuad + batch.quadCount;
    for (uint32_t first = batch.firstQuad; first < end;) {
        const Kind each = kind(first);
        uint32_t next = first + 1;
        while (next < end && kind(next) == each) ++next;
        const DrawList::Shading shading = each == Striped         ? Plain
                                          : each == Ringed        ? Full
                                          : batch.shading == Full ? Recolored
                                                                  : batch.shading;
        if (each != LeftOut) JoinRun(list, batch, shading, each == Striped, first, next - first, reach);
        first = next;
    }
}

// The run joins the earliest draw of the same program and pictures that nothing drawn after it reaches into.
void GlDevice::JoinRun(const DrawList& list, const DrawList::Batch& batch, DrawList::Shading shading, bool striped,
                       uint32_t first, uint32_t count, const PixelReach& reach) {
    // Looking further back than this costs more than the draws that it could save.
    constexpr size_t furthestBack = 48;
    // A painted picture's quads that are white and wholly lit have a program that only lights them.
    const bool whiteLit = batch.texture->Painted() && WhiteAndLit(list, first, count);
    Vec2 low{Math::Infinity, Math::Infinity}, high{-Math::Infinity, -Math::Infinity};
    for (size_t quad = first; quad < first + count; ++quad) {
        for (const DrawList::Vertex& corner : list.Corners(quad)) {
            low = {std::min(low.x, corner.position.x), std::min(low.y, corner.position.y)};
            high = {std::max(high.x, corner.position.x), std::max(high.y, corner.position.y)};
        }
    }
    const Rect bounds = Rect::FromCorners(low, high);
    const GlProgram& program = ProgramOf(batch, shading, striped, whiteLit);
    size_t into = joinedCount;
    for (size_t back = joinedCount; back > 0 && joinedCount - back < furthestBack; --back) {
        const Joined& earlier = joined[back - 1];
        if (earlier.batch->texture == batch.texture && earlier.batch->palette == batch.palette &&
            &ProgramOf(*earlier.batch, earlier.shading, earlier.striped, earlier.whiteLit) == &program)
            into = back - 1;
        if (reach.Overlap(earlier.bounds, bounds)) break;
    }
    if (into == joinedCount) {
        if (joined.size() == joinedCount) joined.emplace_back();
        // Its list keeps its room from frame to frame.
        Joined& fresh = joined[joinedCount++];
        fresh.batch = &batch;
        fresh.shading = shading;
        fresh.striped = striped;
        fresh.whiteLit = whiteLit;
        fresh.bounds = bounds;
        fresh.runs.clear();
    } else {
        joined[into].bounds = Enclose(joined[into].bounds, bounds);
    }
    joined[into].runs.push_back({first, count});
}

void GlDevice::WriteJoinedDraws() {
    for (size_t each = 0; each < joinedCount; ++each) {
        const auto start = static_cast<uint32_t>(drawIndices.size());
        for (const auto& [first, count] : joined[each].runs) {
            for (uint32_t quad = first; quad < first + count; ++quad) {
                for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) drawIndices.push_back(quad * 4 + corner);
            }
        }
        draws.push_back({joined[each].batch, joined[each].shading, joined[each].striped, joined[each].whiteLit, start,
                         static_cast<uint32_t>(drawIndices.size()) - start});
    }
}

std::span<const GlDevice::PlannedDraw> GlDevice::DrawsOf(DrawList::Section section) const {
    // An empty section starts where the next one does.
    if (section.batchCount == 0) return {};
    for (const auto& [firstBatch, first, end] : plannedSections) {
        if (firstBatch == section.firstBatch) return std::span(draws).subspan(first, end - first);
    }
    return {};
}

void GlDevice::Upload(Table& table, const void* words, size_t texels) {
    const auto count = static_cast<int>(texels);
    const int rows = (count + tableRowLength - 1) / tableRowLength;
    const GLenum layout = table.wide ? GL_RGBA_INTEGER : GL_RED_INTEGER;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(table.unit));
    glBindTexture(GL_TEXTURE_2D, table.texture);
    if (rows > table.rows) {
        table.rows = static_cast<int>(std::bit_ceil(static_cast<unsigned>(rows)));
        glTexImage2D(GL_TEXTURE_2D, 0, table.wide ? GL_RGBA32UI : GL_R32UI, tableRowLength, table.rows, 0, layout,
                     GL_UNSIGNED_INT, nullptr);
    }
    const int wholeRows = count / tableRowLength;
    const auto* const bytes = static_cast<const std::byte*>(words);
    if (wholeRows > 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tableRowLength, wholeRows, layout, GL_UNSIGNED_INT, bytes);
    }
    if (const int rest = count % tableRowLength; rest > 0) {
        const size_t done =
            static_cast<size_t>(wholeRows) * tableRowLength * (table.wide ? texelBytes : sizeof(uint32_t));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, wholeRows, rest, 1, layout, GL_UNSIGNED_INT, bytes + done);
    }
}

void GlDevice::PaintPass(const DrawList& list, const CameraPass& pass, unsigned framebuffer,
                         const DrawList::Section* overlay) {
    const Rect wholeScreen{0, 0, Screen::Size().x, Screen::Size().y};
    const LightReaders readers = ReadersOfLightMap(list, pass, overlay, wholeScreen);
    if (readers.lit && readers.boxes.size() == 1 &&
        readers.boxes.front() == TexelBox{0, 0, pass.lightMapWidth, pass.lightMapHeight}) {
        PaintKeptLightMap(list, pass);
    } else {
        for (const TexelBox& box : readers.boxes) {
            kept.valid = false;
            glEnable(GL_SCISSOR_TEST);
            Scissor(box);
            PaintLightMap(list, pass, readers.lit, &box == &readers.boxes.front());
            glDisable(GL_SCISSOR_TEST);
        }
    }

    const Surface screen{framebuffer, pass.viewport, pass.view};
    Surface world = screen;
    if (pass.canvasScale > 0) {
        canvas.Begin(pass.lightMapWidth * pass.canvasScale, pass.lightMapHeight * pass.canvasScale);
        world = {canvas.Framebuffer(), {0, 0, canvas.Width(), canvas.Height()}, pass.area};
    }
    PaintBackground(pass.clearColor, world, pass.canvasScale > 0);
    PaintSection(pass.world, world, pass.area);
    if (pass.canvasScale > 0) Enlarge(pass.blurRadius > 0 ? BlurCanvas(pass) : canvas, pass, screen);
    PaintSection(pass.fine, screen, pass.area);
}

void GlDevice::PaintBackground(Color color, const Surface& surface, bool wholeTarget) {
    Select(surface);
    if (color.a >= 1) {
        const Rect& area = surface.viewport;
        // A target of the pass's own, as the canvas, is cleared whole, past the part in use: a software driver fills
        // its memory for that, where clearing a part takes a draw.
        if (!wholeTarget) glEnable(GL_SCISSOR_TEST);
        glScissor(Whole(area.x), Whole(area.y), Whole(area.width), Whole(area.height));
        glClearColor(color.r, color.g, color.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    } else if (color.a > 0) {
        fillProgram.Use();
        fillProgram.Set("color", color.r, color.g, color.b, color.a);
        Cover();
    }
}

void GlDevice::PaintSection(DrawList::Section section, const Surface& surface, const Rect& litArea) {
    PaintDraws(DrawsOf(section), surface, litArea);
}

void GlDevice::PaintDraws(std::span<const PlannedDraw> sectionDraws, const Surface& surface, const Rect& litArea) {
    if (sectionDraws.empty()) return;
    Select(surface);
    glBindVertexArray(drawLayout);
    const GlProgram* current = nullptr;
    Vec2 pictureTexel, paletteTexel;
    for (const PlannedDraw& draw : sectionDraws) {
        const DrawList::Batch& batch = *draw.batch;
        const GlProgram& program = ProgramOf(batch, draw.shading, draw.striped, draw.whiteLit);
        const Texture& palette = batch.palette ? *batch.palette : Texture::White();
        // Vectors compare roughly; these are told apart to the bit.
        const auto differ = [](Vec2 a, Vec2 b) { return a.x != b.x || a.y != b.y; };
        const bool changed = &program != current || differ(TexelSize(*batch.texture), pictureTexel) ||
                             differ(TexelSize(palette), paletteTexel);
        if (&program != current) {
            current = &program;
            program.Use();
            SetView(program, surface.view);
            program.Set("toLightMap", litArea.x, litArea.y, lightMap.Width() * lightMap.TexelWidth() / litArea.width,
                        lightMap.Height() * lightMap.TexelHeight() / litArea.height);
        }
        BindTexture(paletteUnit, palette);
        if (const unsigned colours = batch.texture->deviceCopy.colours) glBindTexture(GL_TEXTURE_2D, colours);
        BindTexture(pictureUnit, *batch.texture);
        if (changed) {
            pictureTexel = TexelSize(*batch.texture);
            paletteTexel = TexelSize(palette);
            program.Set("texelSize", pictureTexel.x, pictureTexel.y, paletteTexel.x, paletteTexel.y);
        }
        if (!draw.striped || folded.empty()) {
            DrawIndices(draw.firstIndex, draw.indexCount);
            continue;
        }
        // The runs of its quads that the enlarging has not painted.
        const uint32_t end = draw.firstIndex + draw.indexCount;
        for (uint32_t first = draw.firstIndex; first < end;) {
            if (Folded(drawIndices[first] / 4)) {
                first += quadIndices;
                continue;
            }
            uint32_t next = first + quadIndices;
            while (next < end && !Folded(drawIndices[next] / 4)) next += quadIndices;
            DrawIndices(first, next - first);
            first = next;
        }
    }
    glBindVertexArray(quadLayout);
}

void GlDevice::PaintPicture(const Texture& picture) {
    const float width = picture.Size().x, height = picture.Size().y;
    const Rect whole{0, 0, width, height};
    unsigned framebuffer = 0;
    for (int part = 0; part < picture.painter.parts; ++part) {
        pictureQuads.Clear();
        pictureQuads.BeginSection(whole, 1);
        picture.painter.paint(picture.painter.source, part, pictureQuads);
        const DrawList::Section section = pictureQuads.EndSection();
        for (const DrawList::Batch& batch : pictureQuads.Batches(section)) {
            BindTexture(pictureUnit, *batch.texture);
            HoldRowsOf(pictureQuads, batch);
        }
        Upload(pictureQuads);
        ForgetPlannedDraws();
        PlanDraws(pictureQuads, section, 1, true);
        SendPlannedDraws();
        if (part == 0) {
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.deviceCopy.name, 0);
            glViewport(0, 0, picture.Width(), picture.Height());
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Turned upside down, so that its first row is its top.
        PaintSection(section, {framebuffer, whole, {0, height, width, -height}}, whole);
    }
    // Read back, the picture is painted on this thread: only in a quiet frame.
    const bool numbered = picture.painter.fewColours && takingAhead && KeepColourNumbers(picture);
    // Painted in play, it is read back in a quiet frame.
    if (picture.painter.fewColours && !takingAhead) picture.ExpectDrawing();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // The copy of four bytes a pixel is freed in the middle of the heap, which would keep its pages.
    if (numbered) HeapPages::GiveBackFreed();
}

// A page of a blast's frames holds the few colours of its sprites: half a byte a pixel keeps it where four bytes did.
bool GlDevice::KeepColourNumbers(const Texture& picture) {
    picture.deviceCopy.coloursCounted = true;
    constexpr size_t mostColours = 16;
    // Read a strip of rows at a time, which takes no copy of the whole.
    constexpr size_t stripRows = 32;
    // No side a power of two, which would have the driver build the program again for it.
    const auto unlikeAPowerOfTwo = [](size_t side) { return std::has_single_bit(side) ? side + 1 : side; };
    const auto width = static_cast<size_t>(picture.Width()), height = static_cast<size_t>(picture.Height());
    const size_t pairsWide = unlikeAPowerOfTwo((width + 1) / 2);
    const size_t rows = unlikeAPowerOfTwo(height);
    std::vector<uint32_t> colours;
    std::vector<uint8_t> pairs(pairsWide * rows);
    std::vector<uint32_t> strip(width * std::min(stripRows, height));
    uint32_t last = 0;
    uint8_t lastNumber = 0;
    for (size_t top = 0; top < height; top += stripRows) {
        const size_t stripHeight = std::min(stripRows, height - top);
        glReadPixels(0, static_cast<GLint>(top), picture.Width(), static_cast<GLsizei>(stripHeight), GL_RGBA,
                     GL_UNSIGNED_BYTE, strip.data());
        for (size_t i = 0; i < width * stripHeight; ++i) {
            if (strip[i] != last || (top == 0 && i == 0)) {
                last = strip[i];
                const auto found = std::ranges::find(colours, last);
                if (found == colours.end() && colours.size() == mostColours) return false;
                lastNumber = static_cast<uint8_t>(found - colours.begin());
                if (found == colours.end()) colours.push_back(last);
            }
            // The left of each two in the byte's low half.
            const size_t row = top + i / width, column = i % width;
            pairs[row * pairsWide + column / 2] |= static_cast<uint8_t>(lastNumber << (4 * (column % 2)));
        }
    }
    colours.resize(mostColours);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Texture::DeviceCopy& copy = picture.deviceCopy;
    glActiveTexture(GL_TEXTURE0 + paletteUnit);
    glGenTextures(1, &copy.colours);
    glBindTexture(GL_TEXTURE_2D, copy.colours);
    SetGlSampling(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(mostColours), 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 colours.data());
    glActiveTexture(GL_TEXTURE0 + pictureUnit);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(pairsWide), static_cast<GLsizei>(rows), 0, GL_RED,
                 GL_UNSIGNED_BYTE, pairs.data());
    return true;
}

void GlDevice::Select(const Surface& surface) {
    const Rect& viewport = surface.viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glViewport(Whole(viewport.x), Whole(viewport.y), Whole(viewport.width), Whole(viewport.height));
}

void GlDevice::Cover() const {
    glBindVertexArray(emptyLayout);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(quadLayout);
}
