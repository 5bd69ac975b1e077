#include "engine/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/render_frame.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace {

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

GlProgram QuadProgram(std::string_view defines, std::string_view fragment = shaders::quadFragment) {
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
const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

void DrawIndices(uint32_t first, uint32_t count) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, BufferOffset(first * sizeof(GLuint)));
}

void DrawQuads(const DrawList::Batch& batch) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * indicesPerQuad), GL_UNSIGNED_INT,
                   BufferOffset(batch.firstQuad * indicesPerQuad * sizeof(GLuint)));
}

void SetView(const GlProgram& program, const Rect& view) {
    program.Set("toSurface", view.x, view.y, 2 / view.width, 2 / view.height);
}

Vec2 TexelSize(const Texture& texture) { return {1 / texture.Size().x, 1 / texture.Size().y}; }

GLint Whole(float value) { return static_cast<GLint>(std::lround(value)); }

// With premultiplied colour, a shader that puts out no alpha adds.
void BlendPremultiplied() { glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

bool NeedsLightMap(const DrawList& list, DrawList::Section section) {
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
TexelBox TexelsUnder(const DrawList& list, size_t quad, const Rect& area, Vec2 size) {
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

LightReaders ReadersOfLightMap(const DrawList& list, const CameraPass& pass, const DrawList::Section* overlay,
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

void Scissor(const TexelBox& box) { glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0); }

// Over a pass that draws on a canvas, of the screen pixels for each of the canvas's, and whether that is a whole
// number: each screen pixel then shows the one that it lies in.
float Sharpness(const CameraPass& pass, float perUnit) {
    return pass.blurRadius > 0 ? 1 : pass.viewport.width / (pass.view.width * perUnit);
}
bool EnlargesWhole(const CameraPass& pass, float sharpness) {
    constexpr float nearlyWhole = 0.001f;
    return pass.blurRadius == 0 && std::abs(sharpness - std::round(sharpness)) < nearlyWhole;
}

// The pixels of a surface that a quad may reach, where `scale` and `offset` take its units to pixels.
TexelBox PixelsUnder(const DrawList& list, size_t quad, Vec2 scale, Vec2 offset) {
    Vec2 low{Math::Infinity, Math::Infinity}, high{-Math::Infinity, -Math::Infinity};
    for (const DrawList::Vertex& corner : list.Corners(quad)) {
        const Vec2 at{corner.position.x * scale.x + offset.x, corner.position.y * scale.y + offset.y};
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    const auto pixel = [](float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); };
    return {pixel(std::floor(low.x)), pixel(std::floor(low.y)), pixel(std::ceil(high.x)), pixel(std::ceil(high.y))};
}

bool Overlap(const TexelBox& a, const TexelBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Whether a quad is a rectangle upright on the screen's pixels, which it then covers whole.
bool OnWholePixels(const DrawList& list, size_t quad) {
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
void Uncovered(const TexelBox& whole, const std::vector<TexelBox>& boxes, std::vector<TexelBox>& rest) {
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

}  // namespace

GlDevice::GlDevice()
    : quadPrograms{QuadProgram(""), QuadProgram("#define LIT\n"), QuadProgram("#define LIT\n#define RECOLORED\n"),
                   QuadProgram("#define LIT\n#define RECOLORED\n#define FULL\n")},
      paintedProgram(QuadProgram("#define LIT\n#define PAINTED\n")),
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
      blurProgram("", shaders::coverVertex, shaders::blurFragment, {{"picture", pictureUnit}}) {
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
    glBindVertexArray(quadLayout);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    BlendPremultiplied();
    // Every program is built: what the driver keeps for compiling more (the language's built-in functions, some
    // megabytes in a software driver) goes.
    glReleaseShaderCompiler();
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
}

void GlDevice::Draw(const RenderFrame& frame) {
    Paint(frame, 0);
    // A frame that brought a new picture to the device has done enough; the programs can wait for a quieter one.
    if (texturesMade == 0) WarmUpNext(frame);
}

// A driver may put off building a program for the state that it is drawn in until its first draw in that state: a
// software renderer took 6 to 10 ms for each where an earlier run had built it, and 30 to 350 ms where none had. The
// title draws few of them, so the first scene that was lit, masked and recoloured met them all in one frame. Each is
// drawn here once ahead, as a pass draws it and on the window's back buffer, with pictures and palettes of each kind of
// size that the game's have (a power of two on both sides, as a tile set's or the actors' palette; on the width alone,
// as a page of sprites'; on neither, as the torches' palette), since a driver may build a program apart for each. The
// scissor keeps every pixel as it was.
void GlDevice::WarmUpNext(const RenderFrame& frame) {
    using enum DrawList::Shading;
    struct Step {
        enum { Lights, LightMap, Masks, Fill, Quads } target;
        DrawList::Shading shading = Plain;
        bool tall = false;        // Its picture a power of two wide only.
        bool oddPalette = false;  // Its palette a power of two on neither side.
        bool painted = false;     // A painted picture's program.
        bool striped = false;     // The striped quads' program.
        bool folded = false;      // Over the enlarged canvas.
    };
    static constexpr Step steps[] = {{Step::Lights},
                                     {Step::LightMap},
                                     {Step::Masks, Plain, true},
                                     {Step::Fill},
                                     {Step::Quads, Plain},
                                     {Step::Quads, Lit},
                                     {Step::Quads, Lit, true},
                                     {Step::Quads, Recolored, true},
                                     {Step::Quads, Recolored, true, true},
                                     {Step::Quads, Full, true},
                                     {Step::Quads, Lit, false, false, true},
                                     {Step::Quads, Plain, true, false, false, true},
                                     {Step::Quads, Plain, true, false, false, true, true}};
    static_assert(std::size(steps) == warmUpSteps);
    const DrawList& list = frame.List();
    if (warmedUp == std::size(steps) || frame.Passes().empty() || list.QuadCount() == 0) return;
    const Step& step = steps[warmedUp++];
    const CameraPass& pass = frame.Passes().front();
    static const Texture tallPicture(2, 3), oddPalette(3, 3);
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
        case Step::Quads:
            Select({0, whole, whole});
            lightMap.BindTexture(lightMapUnit, false);
            (step.painted   ? paintedProgram
             : step.folded  ? foldedProgram
             : step.striped ? stripedProgram
                            : quadPrograms[static_cast<size_t>(step.shading)])
                .Use();
            // A canvas is a picture of no power of two, as this one is.
            if (step.folded) {
                BindTexture(canvasUnit, tallPicture);
                glDisable(GL_BLEND);
            }
            BindTexture(paletteUnit, step.oddPalette ? oddPalette : Texture::White());
            BindTexture(pictureUnit, *quad.texture);
            DrawQuads(quad);
            glEnable(GL_BLEND);
            break;
    }
    glDisable(GL_SCISSOR_TEST);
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
    PlanDraws(list, overlay, 1, true);
    SendPlannedDraws();
    ChooseFolded(list, passes, overlay);

    const auto reader = std::find_if(passes.rbegin(), passes.rend(), [&](const CameraPass& pass) {
        return NeedsLightMap(list, pass.world) || NeedsLightMap(list, pass.fine);
    });
    for (const CameraPass& pass : passes)
        PaintPass(list, pass, framebuffer, reader != passes.rend() && &pass == &*reader ? &overlay : nullptr);

    PaintSection(overlay, screen, whole);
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

const GlProgram& GlDevice::ProgramOf(const DrawList::Batch& batch, DrawList::Shading shading, bool striped) const {
    if (batch.texture->Painted()) return paintedProgram;
    return striped ? stripedProgram : quadPrograms[static_cast<size_t>(shading)];
}

void GlDevice::PlanDraws(const DrawList& list, DrawList::Section section, float pixel, bool onPixelGrid) {
    // Looking further back than this costs more than the draws that it could save.
    constexpr size_t furthestBack = 48;
    const auto batches = list.Batches(section);
    // Apart only by more than a pixel, so that no pixel that one reaches lies in the other's. On the pixels' grid, a
    // pixel is painted only where its centre lies within a quad, or within a sliver of its edge that the corners'
    // rounding may carry over it: the pieces of a sliced image, which meet along the pixels' edges, share none.
    const auto overlap = [pixel, onPixelGrid](const Rect& a, const Rect& b) {
        if (!onPixelGrid) {
            return a.x < b.x + b.width + pixel && b.x < a.x + a.width + pixel && a.y < b.y + b.height + pixel &&
                   b.y < a.y + a.height + pixel;
        }
        constexpr float sliver = 1.0f / 64;
        const auto first = [](float low) { return std::ceil(low - 0.5f - sliver); };
        const auto last = [](float high) { return std::floor(high - 0.5f + sliver); };
        return first(a.x) <= last(b.x + b.width) && first(b.x) <= last(a.x + a.width) &&
               first(a.y) <= last(b.y + b.height) && first(b.y) <= last(a.y + a.height);
    };
    joinedCount = 0;
    // A run of a batch's quads that share a program joins the earliest draw of the same program and pictures that
    // nothing drawn after it reaches into.
    const auto join = [&](const DrawList::Batch& batch, DrawList::Shading shading, bool striped, uint32_t first,
                          uint32_t count) {
        Vec2 low{Math::Infinity, Math::Infinity}, high{-Math::Infinity, -Math::Infinity};
        for (size_t quad = first; quad < first + count; ++quad) {
            for (const DrawList::Vertex& corner : list.Corners(quad)) {
                low = {std::min(low.x, corner.position.x), std::min(low.y, corner.position.y)};
                high = {std::max(high.x, corner.position.x), std::max(high.y, corner.position.y)};
            }
        }
        const Rect bounds = Rect::FromCorners(low, high);
        const GlProgram& program = ProgramOf(batch, shading, striped);
        size_t into = joinedCount;
        for (size_t back = joinedCount; back > 0 && joinedCount - back < furthestBack; --back) {
            const Joined& earlier = joined[back - 1];
            if (earlier.batch->texture == batch.texture && earlier.batch->palette == batch.palette &&
                &ProgramOf(*earlier.batch, earlier.shading, earlier.striped) == &program)
                into = back - 1;
            if (overlap(earlier.bounds, bounds)) break;
        }
        if (into == joinedCount) {
            if (joined.size() == joinedCount) joined.emplace_back();
            // Its list keeps its room from frame to frame.
            Joined& fresh = joined[joinedCount++];
            fresh.batch = &batch;
            fresh.shading = shading;
            fresh.striped = striped;
            fresh.bounds = bounds;
            fresh.runs.clear();
        } else {
            joined[into].bounds = Enclose(joined[into].bounds, bounds);
        }
        joined[into].runs.push_back({first, count});
    };
    using enum DrawList::Shading;
    for (const DrawList::Batch& batch : batches) {
        if (batch.shading != Full && !batch.hasStripes) {
            if (batch.quadCount > 0) join(batch, batch.shading, false, batch.firstQuad, batch.quadCount);
            continue;
        }
        // Most quads of a batch that some outlined figure made Full have no ring of their own, and striped quads have
        // a program of their own.
        enum Kind { Other, Ringed, Striped };
        const auto kind = [&](uint32_t quad) {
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
            join(batch, shading, each == Striped, first, next - first);
            first = next;
        }
    }
    const auto firstDraw = static_cast<uint32_t>(draws.size());
    for (size_t each = 0; each < joinedCount; ++each) {
        const auto start = static_cast<uint32_t>(drawIndices.size());
        for (const auto& [first, count] : joined[each].runs) {
            for (uint32_t quad = first; quad < first + count; ++quad) {
                for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) drawIndices.push_back(quad * 4 + corner);
            }
        }
        draws.push_back({joined[each].batch, joined[each].shading, joined[each].striped, start,
                         static_cast<uint32_t>(drawIndices.size()) - start});
    }
    if (!batches.empty())
        plannedSections.push_back({section.firstBatch, firstDraw, static_cast<uint32_t>(draws.size())});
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
    for (size_t each = 0; each < painting.size(); ++each) painting[each] |= reached[each];

    if (std::find(painting.begin(), painting.end(), 1) != painting.end()) {
        glEnable(GL_SCISSOR_TEST);
        Scissor({0, 0, width, height});
        // Where no light reaches, the sum is read as nothing.
        SumLights(list, pass, true);
        UseLightMapProgram(pass);
        // The runs of tiles to paint in each row, a run that the rows below repeat painted with it. Each is the one
        // triangle over the whole map, cut by the scissor, so that a texel is worked out as it is with all the rest.
        const auto at = [&](int row, int column) -> uint8_t& {
            return painting[static_cast<size_t>(row * columns + column)];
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
                Scissor({column * tile, row * tile, std::min(end * tile, width), std::min(last * tile, height)});
                Cover();
                column = end;
            }
        }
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
    const auto sectionDraws = DrawsOf(section);
    if (sectionDraws.empty()) return;
    Select(surface);
    glBindVertexArray(drawLayout);
    const GlProgram* current = nullptr;
    Vec2 pictureTexel, paletteTexel;
    for (const PlannedDraw& draw : sectionDraws) {
        const DrawList::Batch& batch = *draw.batch;
        const GlProgram& program = ProgramOf(batch, draw.shading, draw.striped);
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
    if (pass.canvasScale <= 0 || !(pass.viewport == whole)) return;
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

void GlDevice::PaintPicture(const Texture& picture) {
    const float width = picture.Size().x, height = picture.Size().y;
    const Rect whole{0, 0, width, height};
    pictureQuads.Clear();
    pictureQuads.BeginSection(whole, 1);
    picture.painter.paint(picture.painter.source, pictureQuads);
    const DrawList::Section section = pictureQuads.EndSection();
    for (const DrawList::Batch& batch : pictureQuads.Batches(section)) {
        BindTexture(pictureUnit, *batch.texture);
        HoldRowsOf(pictureQuads, batch);
    }
    Upload(pictureQuads);
    ForgetPlannedDraws();
    PlanDraws(pictureQuads, section, 1, true);
    SendPlannedDraws();
    unsigned framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.deviceCopy.name, 0);
    glViewport(0, 0, picture.Width(), picture.Height());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Turned upside down, so that its first row is its top.
    PaintSection(section, {framebuffer, whole, {0, height, width, -height}}, whole);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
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
